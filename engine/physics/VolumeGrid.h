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
// grid of square cells over the ground plane (x, z), laid row by row into a
// table sized to the volumes (far cells share a slot); each slot keeps
// copies of its volumes' bounds side by side (32-byte records), grouped by
// layer and within a layer into solids and triggers, each unmoved then
// moved, so a trigger looks only at the layers it meets and an unmoved
// trigger only at the moved volumes. Only volumes no wider than a cell are
// binned; a larger one (sight, callers) looks into the cells it covers for
// the binned volumes of the layers it meets, and the few large ones that
// meet each other are swept along x. Each pair whose layers meet, whose
// bounds overlap, of which at least one is a trigger and at least one moved
// is reported once, from the cell that holds the low corner of the two
// bounds' overlap. Volumes that meet no layer are skipped. Volumes wider
// than many cells are tested against every other volume instead. The arrays
// are kept between steps, so a steady step allocates nothing.
class VolumeGrid {
public:
    explicit VolumeGrid(float cellSize = 12.0f);

    // Every overlapping pair of bounds that can meet and has a moved volume,
    // into `out` (cleared first), in no particular order. A pair of two
    // binned volumes may be reported twice when two of its cells share a
    // slot.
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
    // A large volume and the cells it covers.
    struct Large {
        uint32_t index;
        Cells cells;
    };
    struct SweepEntry {
        float lo;
        uint32_t index;
    };
    // Kinds of the volumes that are not binned.
    static constexpr uint8_t kUnbinned = 0xff, kWide = 0xfe;

    double CellOf(float v) const;
    uint32_t Slot(int x, int z) const;
    // Sorts the volumes into skipped, wide, large and binned ones.
    void Place(std::span<const GridVolume> volumes);
    void Bin(std::span<const GridVolume> volumes);
    // The pairs with a binned volume are written without a branch into
    // `found`, which only grows, from `used` on (returned past the last
    // one): whether two bounds in a cell overlap is a toss-up.
    void Reserve(size_t used, size_t more);
    size_t PairBinned(size_t used);
    // A large volume asks ahead for the slot bounds of the rows of cells it
    // covers, then for their items.
    void PrefetchRowStarts(const Large& l) const;
    void PrefetchRowItems(const Large& l) const;
    size_t PairLargeWithBinned(std::span<const GridVolume> volumes, size_t used);
    void PairLargeWithLarge(std::span<const GridVolume> volumes, std::vector<VolumePair>& out);
    void PairWide(std::span<const GridVolume> volumes, std::vector<VolumePair>& out) const;

    float cellSize;
    float inverse;
    uint32_t mask = 0;
    uint32_t rowShift = 0;          // cells in a row of the table, as a power of two
    uint32_t binned = 0;            // binned volumes
    size_t inserts = 0;             // their cells
    uint32_t binnedLayers = 0, largeLayers = 0, largeMeets = 0;
    std::vector<Cells> cells;       // per volume; empty for all but the binned ones
    std::vector<uint32_t> wide;     // volumes tested against all others
    std::vector<Large> large;       // volumes that look into the cells they cover
    std::vector<VolumePair> found;  // pairs with a binned volume as they are found
    std::vector<SweepEntry> sweep;  // the large ones that may meet each other, by low x
    std::vector<uint32_t> start;    // per slot: first item, then one past the last
    std::vector<uint32_t> cursor;   // per slot: next item to fill
    std::vector<uint32_t> byKind;   // binned volume indices in kind order
    std::vector<uint8_t> volumeKinds;  // per volume: its kind (or unbinned, wide)
    std::vector<uint32_t> firstSlots;  // per binned volume in kind order: the slot of its first cell
    std::vector<Item> items;        // volumes by slot, in kind order
    std::vector<uint8_t> kinds;     // beside the items
};

}  // namespace engine
