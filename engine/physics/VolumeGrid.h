#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/ShapeOverlap.h"

namespace engine {

// One volume of the contact broad phase: its bounds, its layer (as a bit),
// the layers it meets, whether it is a trigger and whether it moved since the
// last search. Only pairs whose layers meet, that have a trigger among them
// and a moved volume among them are looked for: the caller keeps what it
// found for two volumes that stayed put.
struct GridVolume {
    ShapeBounds bounds;
    uint32_t layerBit = 1;
    uint32_t meets = 0xffffffffu;
    bool trigger = false;
    bool moved = true;
};

struct VolumePair {
    uint32_t a = 0, b = 0;  // indices into the volumes, a < b
};

// The broad phase of contact pairs: volumes binned each step into a uniform
// grid of square cells over the ground plane (x, z), hashed into a table
// sized to the volumes; each slot keeps copies of its volumes' bounds side by
// side (32-byte records), grouped by layer and within a layer into solids and
// triggers, each unmoved then moved, so a trigger looks only at the layers it
// meets and an unmoved trigger only at the moved volumes. Each pair whose
// layers meet, whose bounds overlap, of which at least one is a trigger and
// at least one moved is reported once, from the cell that holds the low
// corner of the two bounds' overlap. Volumes that meet no layer are skipped.
// Volumes wider than a few cells are tested against every other volume
// instead. The arrays are kept between steps, so a steady step allocates
// nothing.
class VolumeGrid {
public:
    explicit VolumeGrid(float cellSize = 8.0f);

    // Every overlapping pair of bounds that can meet and has a moved volume,
    // into `out` (cleared first), in no particular order. A pair may be reported twice
    // when two cells share a hash slot.
    void FindPairs(std::span<const GridVolume> volumes, std::vector<VolumePair>& out);

    float CellSize() const { return cellSize; }

private:
    struct Cells {
        int x0 = 0, z0 = 0, x1 = -1, z1 = -1;
        bool Empty() const { return x1 < x0; }
    };
    struct Item {
        ShapeBounds bounds;
        uint32_t index, meets;
    };
    // Items are ordered by kind: layer (32 for none), then solid / trigger,
    // then unmoved / moved.
    static constexpr uint32_t kLayers = 33;
    static constexpr uint32_t kKinds = kLayers * 4;
    double CellOf(float v) const;
    uint32_t Slot(int x, int z) const;

    float cellSize;
    float inverse;
    uint32_t mask = 0;
    std::vector<Cells> cells;       // per volume; empty for the wide and the skipped ones
    std::vector<uint32_t> wide;     // volumes tested against all others
    std::vector<uint32_t> start;    // per slot: first item, then one past the last
    std::vector<uint32_t> cursor;   // per slot: next item to fill
    std::vector<uint32_t> byKind;   // volume indices in kind order
    std::vector<uint8_t> volumeKinds;  // per volume: its kind
    std::vector<uint32_t> firstSlots;  // per volume: the slot of its first cell
    std::vector<Item> items;        // volumes by slot, in kind order
    std::vector<uint8_t> kinds;     // beside the items
};

}  // namespace engine
