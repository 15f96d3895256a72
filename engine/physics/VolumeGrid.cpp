#include "engine/physics/VolumeGrid.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace engine {
namespace {

// A volume covering more cells than this is tested against all others.
constexpr double kMaxCells = 64.0;
// Cell coordinates beyond this are treated as a wide volume (no overflow).
constexpr double kMaxCoordinate = 1e8;

uint8_t LayerIndex(uint32_t layerBit) { return uint8_t(layerBit ? std::countr_zero(layerBit) : 32); }

bool Meet(uint32_t layerA, uint32_t meetsA, uint32_t layerB, uint32_t meetsB) {
    return (meetsA & layerB) && (meetsB & layerA);
}

bool BoundsOverlap(const ShapeBounds& a, const ShapeBounds& b) {
    return a.lo.x <= b.hi.x && b.lo.x <= a.hi.x && a.lo.y <= b.hi.y && b.lo.y <= a.hi.y && a.lo.z <= b.hi.z &&
           b.lo.z <= a.hi.z;
}

}  // namespace

VolumeGrid::VolumeGrid(float size) : cellSize(size), inverse(1.0f / size) {}

double VolumeGrid::CellOf(float v) const { return std::floor(double(v) * double(inverse)); }

uint32_t VolumeGrid::Slot(int x, int z) const {
    return ((uint32_t(x) * 73856093u) ^ (uint32_t(z) * 19349663u)) & mask;
}

void VolumeGrid::FindPairs(std::span<const GridVolume> volumes, std::vector<VolumePair>& out) {
    out.clear();
    size_t n = volumes.size();
    cells.resize(n);
    wide.clear();
    size_t inserts = 0;
    for (uint32_t i = 0; i < n; ++i) {
        const ShapeBounds& b = volumes[i].bounds;
        if (!volumes[i].meets) {
            cells[i] = Cells{};
            continue;
        }
        double x0 = CellOf(b.lo.x), x1 = CellOf(b.hi.x), z0 = CellOf(b.lo.z), z1 = CellOf(b.hi.z);
        double count = (x1 - x0 + 1.0) * (z1 - z0 + 1.0);
        bool inRange = std::abs(x0) < kMaxCoordinate && std::abs(x1) < kMaxCoordinate &&
                       std::abs(z0) < kMaxCoordinate && std::abs(z1) < kMaxCoordinate;
        if (!(count <= kMaxCells) || !inRange) {  // also catches NaN bounds
            cells[i] = Cells{};
            wide.push_back(i);
            continue;
        }
        cells[i] = Cells{int(x0), int(z0), int(x1), int(z1)};
        inserts += size_t(count);
    }

    // Volumes in kind order, so each slot's items come grouped by kind.
    byKind.resize(n);
    volumeKinds.resize(n);
    uint32_t kindStart[kKinds + 1] = {};
    for (uint32_t i = 0; i < n; ++i) {
        const GridVolume& v = volumes[i];
        uint8_t kind = uint8_t(uint32_t(LayerIndex(v.layerBit)) * 4 + (v.trigger ? 2 : 0) + (v.moved ? 1 : 0));
        volumeKinds[i] = kind;
        ++kindStart[kind + 1];
    }
    for (uint32_t k = 0; k < kKinds; ++k) kindStart[k + 1] += kindStart[k];
    for (uint32_t i = 0; i < n; ++i) byKind[kindStart[volumeKinds[i]]++] = i;

    size_t slots = 64;
    while (slots < inserts) slots *= 2;
    mask = uint32_t(slots - 1);
    start.assign(slots + 1, 0);
    items.resize(inserts, Item{});
    kinds.resize(inserts);
    // The slots are met in no spatial order, so both passes below fetch
    // their counters (and the fill its records) a few volumes ahead.
    constexpr uint32_t kAhead = 16;
    firstSlots.resize(n);
    for (uint32_t i = 0; i < n; ++i) firstSlots[i] = Slot(cells[i].x0, cells[i].z0);
    for (uint32_t i = 0; i < n; ++i) {
        if (i + kAhead < n) __builtin_prefetch(&start[firstSlots[i + kAhead] + 1], 1);
        const Cells& c = cells[i];
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z) ++start[Slot(x, z) + 1];
    }
    for (size_t s = 0; s < slots; ++s) start[s + 1] += start[s];
    cursor.assign(start.begin(), start.end() - 1);
    for (uint32_t k = 0; k < n; ++k) {
        if (k + 2 * kAhead < n) __builtin_prefetch(&cursor[firstSlots[byKind[k + 2 * kAhead]]], 1);
        if (k + kAhead < n) {
            uint32_t at = cursor[firstSlots[byKind[k + kAhead]]];
            if (at < inserts) __builtin_prefetch(&items[at], 1);
        }
        uint32_t i = byKind[k];
        const Cells& c = cells[i];
        const GridVolume& v = volumes[i];
        Item item{v.bounds, i, v.meets};
        uint8_t kind = volumeKinds[i];
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z) {
                uint32_t at = cursor[Slot(x, z)]++;
                items[at] = item;
                kinds[at] = kind;
            }
    }

    // A slot's items of one layer: solids unmoved [at[0], at[1]), solids
    // moved [at[1], at[2]), triggers unmoved [at[2], at[3]), triggers moved
    // [at[3], at[4]).
    struct Run {
        uint32_t layerBit;
        uint32_t at[5];
    };
    Run runs[kLayers];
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
                        for (uint32_t q = from; q < to; ++q) {
                            const Item& b = items[q];
                            // The bounds first, without a branch per side:
                            // most pairs in a slot are apart.
                            // (NaN bounds meet nothing.)
                            bool overlap = (lx <= b.bounds.hi.x) & (b.bounds.lo.x <= hx) & (lz <= b.bounds.hi.z) &
                                           (b.bounds.lo.z <= hz) & (ly <= b.bounds.hi.y) & (b.bounds.lo.y <= hy);
                            if (!overlap) continue;
                            if (!(b.meets & ownBit) || b.index == ai) continue;
                            // Reported from the cell of the overlap's low corner only
                            // (a cell of the larger low edge is the larger of the cells).
                            const Cells& ci = cells[ai];
                            const Cells& cj = cells[b.index];
                            if (Slot(std::max(ci.x0, cj.x0), std::max(ci.z0, cj.z0)) != s) continue;
                            out.push_back({std::min(ai, b.index), std::max(ai, b.index)});
                        }
                    };
                    test(run.at[moved ? 0 : 1], run.at[2]);
                    test(run.at[moved ? 2 : 3], std::min(run.at[4], p));
                }
            }
        }
    }

    for (uint32_t i : wide) {
        const GridVolume& vi = volumes[i];
        for (uint32_t j = 0; j < n; ++j) {
            const GridVolume& vj = volumes[j];
            if (j == i || !(vi.trigger || vj.trigger) || !(vi.moved || vj.moved) || !Meet(vi.layerBit, vi.meets, vj.layerBit, vj.meets)) continue;
            if (j < i && cells[j].Empty()) continue;  // two wide volumes meet once
            if (BoundsOverlap(vi.bounds, volumes[j].bounds)) out.push_back({std::min(i, j), std::max(i, j)});
        }
    }
}

}  // namespace engine
