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

    // Volumes in layer order, so each slot's items come grouped by layer.
    byLayer.resize(n);
    uint32_t layerStart[kLayers + 1] = {};
    for (uint32_t i = 0; i < n; ++i) ++layerStart[LayerIndex(volumes[i].layerBit) + 1];
    for (uint32_t l = 0; l < kLayers; ++l) layerStart[l + 1] += layerStart[l];
    for (uint32_t i = 0; i < n; ++i) byLayer[layerStart[LayerIndex(volumes[i].layerBit)]++] = i;

    size_t slots = 64;
    while (slots < inserts) slots *= 2;
    mask = uint32_t(slots - 1);
    start.assign(slots + 1, 0);
    items.resize(inserts, Item{});
    for (uint32_t i = 0; i < n; ++i) {
        const Cells& c = cells[i];
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z) ++start[Slot(x, z) + 1];
    }
    for (size_t s = 0; s < slots; ++s) start[s + 1] += start[s];
    cursor.assign(start.begin(), start.end() - 1);
    for (uint32_t i : byLayer) {
        const Cells& c = cells[i];
        const GridVolume& v = volumes[i];
        Item item{v.bounds, v.layerBit, v.meets, i, LayerIndex(v.layerBit), v.trigger};
        for (int x = c.x0; x <= c.x1; ++x)
            for (int z = c.z0; z <= c.z1; ++z) items[cursor[Slot(x, z)]++] = item;
    }

    struct Run {
        uint32_t layerBit, first, last;
    };
    Run runs[kLayers + 1];
    for (uint32_t s = 0; s < slots; ++s) {
        uint32_t first = start[s], last = start[s + 1];
        if (last - first < 2) continue;
        int runCount = 0;
        for (uint32_t p = first; p < last;) {
            uint32_t q = p + 1;
            while (q < last && items[q].layer == items[p].layer) ++q;
            runs[runCount++] = {items[p].layerBit, p, q};
            p = q;
        }
        // Each trigger against the runs of the layers it meets; two triggers
        // meet once, from the later one in the slot.
        for (uint32_t p = first; p < last; ++p) {
            const Item& a = items[p];
            if (!a.trigger) continue;
            const ShapeBounds& bi = a.bounds;
            for (int r = 0; r < runCount; ++r) {
                if (!(a.meets & runs[r].layerBit)) continue;
                for (uint32_t q = runs[r].first; q < runs[r].last; ++q) {
                    const Item& b = items[q];
                    if ((b.trigger && q >= p) || !(b.meets & a.layerBit) || a.index == b.index) continue;
                    const ShapeBounds& bj = b.bounds;
                    if (!BoundsOverlap(bi, bj)) continue;
                    // Reported from the cell of the overlap's low corner only.
                    if (Slot(int(CellOf(std::max(bi.lo.x, bj.lo.x))), int(CellOf(std::max(bi.lo.z, bj.lo.z)))) != s)
                        continue;
                    out.push_back({std::min(a.index, b.index), std::max(a.index, b.index)});
                }
            }
        }
    }

    for (uint32_t i : wide) {
        const GridVolume& vi = volumes[i];
        for (uint32_t j = 0; j < n; ++j) {
            const GridVolume& vj = volumes[j];
            if (j == i || !(vi.trigger || vj.trigger) || !Meet(vi.layerBit, vi.meets, vj.layerBit, vj.meets)) continue;
            if (j < i && cells[j].Empty()) continue;  // two wide volumes meet once
            if (BoundsOverlap(vi.bounds, volumes[j].bounds)) out.push_back({std::min(i, j), std::max(i, j)});
        }
    }
}

}  // namespace engine
