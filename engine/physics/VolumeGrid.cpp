#include "engine/physics/VolumeGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// A volume covering more cells than this is tested against all others.
constexpr double kMaxCells = 1024.0;
// Cell coordinates beyond this are treated as a wide volume (no overflow).
constexpr double kMaxCoordinate = 1e8;

uint8_t LayerIndex(uint32_t layerBit) { return uint8_t(layerBit ? std::countr_zero(layerBit) : 32); }

bool Meet(uint32_t layerA, uint32_t meetsA, uint32_t layerB, uint32_t meetsB) {
    return (meetsA & layerB) && (meetsB & layerA);
}

// The pair with the lower index first, without a branch: which side is
// lower is a toss-up.
VolumePair Ordered(uint32_t a, uint32_t b) {
    const uint32_t swap = (a ^ b) & (0u - uint32_t(b < a));
    return {a ^ swap, b ^ swap};
}

bool BoundsOverlap(const ShapeBounds& a, const ShapeBounds& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
           b.lo.z <= a.hi.z;
}

}  // namespace

VolumeGrid::VolumeGrid(float size) : cellSize(size), inverse(1.0f / size) {}

double VolumeGrid::CellOf(float v) const { return std::floor(double(v) * double(inverse)); }

uint32_t VolumeGrid::Slot(int x, int z) const {
    // Rows of cells side by side, so the cells a volume covers lie in a few
    // runs of slots (walked along x).
    return ((uint32_t(z) << rowShift) + uint32_t(x)) & mask;
}

void VolumeGrid::FindPairs(std::span<const GridVolume> volumes, std::vector<VolumePair>& out) {
    out.clear();
    Place(volumes);
    Bin();
    BinCorners(volumes);
    size_t used = PairBinned(0);
    used = PairLargeWithBinned(volumes, used);
    out.assign(found.begin(), found.begin() + ptrdiff_t(used));
    PairLargeWithLarge(volumes, out);
    PairWide(volumes, out);
}

void VolumeGrid::Place(std::span<const GridVolume> volumes) {
    size_t n = volumes.size();
    cells.resize(n);
    volumeKinds.resize(n);
    wide.clear();
    large.clear();
    binnedLayers = largeLayers = largeMeets = 0;
    binned = 0;
    inserts = 0;
    reachX = reachZ = 0;
    uint32_t kindStart[kKinds + 1] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const GridVolume& v = volumes[i];
        const ShapeBounds& b = v.bounds;
        cells[i] = Cells{};
        volumeKinds[i] = kUnbinned;
        if (!v.meets) continue;
        double x0 = CellOf(b.lo.x), x1 = CellOf(b.hi.x), z0 = CellOf(b.lo.z), z1 = CellOf(b.hi.z);
        double count = (x1 - x0 + 1.0) * (z1 - z0 + 1.0);
        bool inRange = std::abs(x0) < kMaxCoordinate && std::abs(x1) < kMaxCoordinate &&
                       std::abs(z0) < kMaxCoordinate && std::abs(z1) < kMaxCoordinate;
        if (!(count <= kMaxCells) || !inRange) {  // also catches NaN bounds
            volumeKinds[i] = kWide;
            wide.push_back(i);
            continue;
        }
        Cells c{int(x0), int(z0), int(x1), int(z1)};
        // Wider than a cell on either side: it looks into the cells it covers
        // instead of being binned into them.
        if (b.hi.x - b.lo.x > cellSize || b.hi.z - b.lo.z > cellSize) {
            large.push_back({i, c, 0});
            largeLayers |= v.layerBit;
            largeMeets |= v.meets;
            continue;
        }
        cells[i] = c;
        reachX = std::max(reachX, c.x1 - c.x0);
        reachZ = std::max(reachZ, c.z1 - c.z0);
        binnedLayers |= v.layerBit;
        inserts += size_t(count);
        uint8_t kind = uint8_t(uint32_t(LayerIndex(v.layerBit)) * 4 + (v.trigger ? 2 : 0) + (v.moved ? 1 : 0));
        volumeKinds[i] = kind;
        ++kindStart[kind + 1];
        ++binned;
    }
    // The binned volumes in kind order, so each slot's items come grouped by
    // kind, with their records and cells: the passes that bin them read
    // these in order rather than the volumes out of order.
    for (uint32_t k = 0; k < kKinds; ++k) kindStart[k + 1] += kindStart[k];
    byKind.resize(binned);
    binnedItems.resize(binned);
    binnedCells.resize(binned);
    for (uint32_t i = 0; i < n; ++i) {
        if (volumeKinds[i] >= kKinds) continue;
        const uint32_t at = kindStart[volumeKinds[i]]++;
        byKind[at] = i;
        binnedItems[at] = Item{volumes[i].bounds, i, volumes[i].meets};
        binnedCells[at] = cells[i];
    }
}

void VolumeGrid::Bin() {
    size_t slots = 64;
    while (slots < inserts) slots *= 2;
    mask = uint32_t(slots - 1);
    rowShift = uint32_t(std::countr_zero(slots) + 1) / 2;
    start.assign(slots + 1, 0);
    items.resize(inserts, Item{});
    kinds.resize(inserts);
    // The slots are met in no spatial order, so both passes below fetch
    // their counters (and the fill its records) a few volumes ahead.
    constexpr uint32_t kAhead = 16;
    uint32_t count = binned;
    firstSlots.resize(count);
    for (uint32_t k = 0; k < count; ++k) {
        const Cells& c = binnedCells[k];
        firstSlots[k] = Slot(c.x0, c.z0);
    }
    for (uint32_t k = 0; k < count; ++k) {
        if (k + kAhead < count) __builtin_prefetch(&start[firstSlots[k + kAhead] + 1], 1);
        const Cells& c = binnedCells[k];
        for (int z = c.z0; z <= c.z1; ++z)
            for (int x = c.x0; x <= c.x1; ++x) ++start[Slot(x, z) + 1];
    }
    for (size_t s = 0; s < slots; ++s) start[s + 1] += start[s];
    cursor.assign(start.begin(), start.end() - 1);
    for (uint32_t k = 0; k < count; ++k) {
        if (k + 2 * kAhead < count) __builtin_prefetch(&cursor[firstSlots[k + 2 * kAhead]], 1);
        if (k + kAhead < count) {
            uint32_t at = cursor[firstSlots[k + kAhead]];
            if (at < inserts) __builtin_prefetch(&items[at], 1);
        }
        const Cells& c = binnedCells[k];
        const Item& item = binnedItems[k];
        const uint8_t kind = volumeKinds[item.index];
        for (int z = c.z0; z <= c.z1; ++z)
            for (int x = c.x0; x <= c.x1; ++x) {
                uint32_t at = cursor[Slot(x, z)]++;
                items[at] = item;
                kinds[at] = kind;
            }
    }
}

void VolumeGrid::Reserve(size_t used, size_t more) {
    if (found.size() < used + more) found.resize(std::max(found.size() * 2, used + more));
}

size_t VolumeGrid::PairBinned(size_t used) {
    // A slot's items of one layer: solids unmoved [at[0], at[1]), solids
    // moved [at[1], at[2]), triggers unmoved [at[2], at[3]), triggers moved
    // [at[3], at[4]).
    struct Run {
        uint32_t layerBit;
        uint32_t at[5];
    };
    Run runs[kLayers];
    uint32_t slots = mask + 1;
    for (uint32_t s = 0; s < slots; ++s) {
        uint32_t first = start[s], last = start[s + 1];
        if (last - first < 2) continue;
        int runCount = 0;
        uint32_t movedCount = 0, triggerCount = 0;
        for (uint32_t p = first; p < last;) {
            uint32_t layer = kinds[p] >> 2;
            Run& r = runs[runCount++];
            r.layerBit = layer < 32 ? 1u << layer : 0u;
            r.at[0] = p;
            for (uint32_t sub = 0; sub < 4; ++sub) {
                while (p < last && kinds[p] == layer * 4 + sub) ++p;
                r.at[sub + 1] = p;
            }
            movedCount += (r.at[2] - r.at[1]) + (r.at[4] - r.at[3]);
            triggerCount += r.at[4] - r.at[2];
        }
        // A slot without a trigger or without a moved volume holds no pair
        // to look for.
        if (!movedCount || !triggerCount) continue;
        // Each trigger against the runs of the layers it meets: a moved one
        // against every solid, an unmoved one against the moved solids; two
        // triggers meet once, from the later one in the slot.
        for (int ra = 0; ra < runCount; ++ra) {
            const Run& own = runs[ra];
            for (uint32_t p = own.at[2]; p < own.at[4]; ++p) {
                const Item& a = items[p];
                bool moved = p >= own.at[3];
                // The trigger's record in locals: the pushes below would
                // otherwise make the compiler read it again for every test.
                const uint32_t ai = a.index, aMeets = a.meets, ownBit = own.layerBit;
                const float lx = a.bounds.lo.x, ly = a.bounds.lo.y, lz = a.bounds.lo.z;
                const float hx = a.bounds.hi.x, hy = a.bounds.hi.y, hz = a.bounds.hi.z;
                for (int r = 0; r < runCount; ++r) {
                    const Run& run = runs[r];
                    if (!(aMeets & run.layerBit)) continue;
                    auto test = [&](uint32_t from, uint32_t to) {
                        if (from >= to) return;
                        Reserve(used, to - from);
                        VolumePair* const into = found.data();
                        const Item* const at = items.data();
                        for (uint32_t q = from; q < to; ++q) {
                            const Item& b = at[q];
                            // (NaN bounds meet nothing.)
                            bool keep = (lx <= b.bounds.hi.x) & (b.bounds.lo.x <= hx) & (lz <= b.bounds.hi.z) &
                                        (b.bounds.lo.z <= hz) & (ly <= b.bounds.hi.y) & (b.bounds.lo.y <= hy);
                            keep &= ((b.meets & ownBit) != 0) & (b.index != ai);
                            // Reported from the cell of the overlap's low corner only.
                            int ox = int(CellOf(std::max(lx, b.bounds.lo.x)));
                            int oz = int(CellOf(std::max(lz, b.bounds.lo.z)));
                            keep &= Slot(ox, oz) == s;
                            into[used] = Ordered(ai, b.index);
                            used += keep;
                        }
                    };
                    test(run.at[moved ? 0 : 1], run.at[2]);
                    test(run.at[moved ? 2 : 3], std::min(run.at[4], p));
                }
            }
        }
    }
    return used;
}

bool VolumeGrid::InCorners(uint8_t kind) const {
    const uint32_t layer = kind >> 2;
    return layer < 32 && ((cornerLayers >> layer) & 1);
}

uint32_t VolumeGrid::CornerSlot(int x, int z) const {
    return ((uint32_t(z) << cornerShift) + uint32_t(x)) & cornerMask;
}

void VolumeGrid::BinCorners(std::span<const GridVolume> volumes) {
    // Only the layers some large volume looks for, each in a table of its
    // own.
    cornerLayers = binnedLayers & largeMeets;
    uint32_t planes = 0, corners = 0;
    for (uint32_t layer = 0; layer < 32; ++layer) planeOf[layer] = (cornerLayers >> layer) & 1 ? planes++ : 0;
    for (Large& l : large) l.want = volumes[l.index].meets & cornerLayers;
    for (uint32_t i : byKind) corners += InCorners(volumeKinds[i]);
    size_t slots = 64;
    while (slots < corners) slots *= 2;
    cornerMask = uint32_t(slots - 1);
    cornerShift = uint32_t(std::countr_zero(slots) + 1) / 2;
    cornerStart.assign(planes * slots + 1, 0);
    cornerItems.resize(corners);
    cornerSubs.resize(corners);
    cornerSlots.clear();
    if (!corners) return;
    // byKind holds the layers in order: each layer's volumes lie side by
    // side, and keep their order within a slot.
    for (uint32_t k = 0; k < binned; ++k) {
        const uint32_t i = byKind[k];
        if (!InCorners(volumeKinds[i])) continue;
        const uint32_t at = planeOf[volumeKinds[i] >> 2] * uint32_t(slots) + CornerSlot(binnedCells[k].x0, binnedCells[k].z0);
        cornerSlots.push_back(at);
        ++cornerStart[at + 1];
    }
    for (size_t s = 0; s + 1 < cornerStart.size(); ++s) cornerStart[s + 1] += cornerStart[s];
    cornerCursor.assign(cornerStart.begin(), cornerStart.end() - 1);
    for (uint32_t k = 0, corner = 0; k < binned; ++k) {
        const uint32_t i = byKind[k];
        if (!InCorners(volumeKinds[i])) continue;
        const uint32_t at = cornerCursor[cornerSlots[corner++]]++;
        cornerItems[at] = binnedItems[k];
        cornerSubs[at] = volumeKinds[i] & 3;
    }
}

size_t VolumeGrid::PairLargeWithBinned(std::span<const GridVolume> volumes, size_t used) {
    if (cornerItems.empty()) return used;
    const uint32_t slots = cornerMask + 1, rowCells = 1u << cornerShift, rows = slots >> cornerShift;
    for (const Large& l : large) {
        if (!l.want) continue;
        const GridVolume& v = volumes[l.index];
        // The kinds it may pair with, by their trigger and moved bits: a
        // solid only when it is a trigger, an unmoved one only when it moved.
        const uint32_t subs = (v.trigger ? 0b0011u : 0u) | 0b1100u;
        const uint32_t allowed = v.moved ? subs : subs & 0b1010u;
        const uint32_t li = l.index, layerBit = v.layerBit;
        const float lx = v.bounds.lo.x, ly = v.bounds.lo.y, lz = v.bounds.lo.z;
        const float hx = v.bounds.hi.x, hy = v.bounds.hi.y, hz = v.bounds.hi.z;
        const Cells& c = l.cells;
        // A binned volume it overlaps has its low corner at most `reach`
        // cells before the large one's.
        const int x0 = c.x0 - reachX, z0 = c.z0 - reachZ;
        // Unless the cells it looks into share slots, each binned volume is
        // met once in them and no cell needs checking.
        const bool distinct = uint32_t(c.x1 - x0 + 1) <= rowCells && uint32_t(c.z1 - z0 + 1) <= rows;
        auto test = [&](uint32_t first, uint32_t last, int x, int z, bool check) {
            if (first >= last) return;
            Reserve(used, last - first);
            VolumePair* const into = found.data();
            const Item* const at = cornerItems.data();
            const uint8_t* const subAt = cornerSubs.data();
            for (uint32_t q = first; q < last; ++q) {
                const Item& b = at[q];
                bool keep = (lx <= b.bounds.hi.x) & (b.bounds.lo.x <= hx) & (lz <= b.bounds.hi.z) &
                            (b.bounds.lo.z <= hz) & (ly <= b.bounds.hi.y) & (b.bounds.lo.y <= hy);
                keep &= ((allowed >> subAt[q]) & 1) != 0;
                keep &= (b.meets & layerBit) != 0;
                if (check) {
                    const int cx = int(CellOf(b.bounds.lo.x)), cz = int(CellOf(b.bounds.lo.z));
                    keep &= (cx == x) & (cz == z);
                }
                into[used] = Ordered(li, b.index);
                used += keep;
            }
        };
        for (uint32_t want = l.want; want; want &= want - 1) {
            const uint32_t* plane = cornerStart.data() + planeOf[std::countr_zero(want)] * slots;
            for (int z = z0; z <= c.z1; ++z) {
                if (!distinct) {
                    for (int x = x0; x <= c.x1; ++x) {
                        const uint32_t s = CornerSlot(x, z);
                        test(plane[s], plane[s + 1], x, z, true);
                    }
                    continue;
                }
                // The row's cells lie in consecutive slots (maybe wrapping
                // around the table's end), their volumes side by side.
                const uint32_t s0 = CornerSlot(x0, z), s1 = CornerSlot(c.x1, z);
                if (s0 <= s1) {
                    test(plane[s0], plane[s1 + 1], 0, 0, false);
                } else {
                    test(plane[s0], plane[slots], 0, 0, false);
                    test(plane[0], plane[s1 + 1], 0, 0, false);
                }
            }
        }
    }
    return used;
}

void VolumeGrid::PairLargeWithLarge(std::span<const GridVolume> volumes, std::vector<VolumePair>& out) {
    // Only the large volumes that may meet another large one, swept along x.
    sweep.clear();
    for (const Large& l : large) {
        const GridVolume& v = volumes[l.index];
        if ((v.meets & largeLayers) && (v.layerBit & largeMeets)) sweep.push_back({v.bounds.lo.x, l.index});
    }
    std::sort(sweep.begin(), sweep.end(), [](const SweepEntry& a, const SweepEntry& b) {
        return a.lo < b.lo || (a.lo == b.lo && a.index < b.index);
    });
    for (size_t k = 0; k < sweep.size(); ++k) {
        const uint32_t i = sweep[k].index;
        const GridVolume& vi = volumes[i];
        for (size_t m = k + 1; m < sweep.size() && sweep[m].lo <= vi.bounds.hi.x; ++m) {
            const uint32_t j = sweep[m].index;
            const GridVolume& vj = volumes[j];
            if ((vi.trigger || vj.trigger) && (vi.moved || vj.moved) && Meet(vi.layerBit, vi.meets, vj.layerBit, vj.meets) &&
                BoundsOverlap(vi.bounds, vj.bounds))
                out.push_back({std::min(i, j), std::max(i, j)});
        }
    }
}

void VolumeGrid::PairWide(std::span<const GridVolume> volumes, std::vector<VolumePair>& out) const {
    const uint32_t n = uint32_t(volumes.size());
    for (uint32_t i : wide) {
        const GridVolume& vi = volumes[i];
        for (uint32_t j = 0; j < n; ++j) {
            const GridVolume& vj = volumes[j];
            if (j == i || !(vi.trigger || vj.trigger) || !(vi.moved || vj.moved) || !Meet(vi.layerBit, vi.meets, vj.layerBit, vj.meets)) continue;
            if (j < i && volumeKinds[j] == kWide) continue;  // two wide volumes meet once
            if (BoundsOverlap(vi.bounds, vj.bounds)) out.push_back({std::min(i, j), std::max(i, j)});
        }
    }
}

}  // namespace engine
