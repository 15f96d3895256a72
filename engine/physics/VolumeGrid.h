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
// binned. A larger one (sight, callers) looks for the binned volumes of the
// layers it meets in corner tables: one per layer that large volumes look
// for, holding each binned volume once, by the cell of its low corner, so
// the cells of a row it looks into (those it covers and the one or two
// before) are one run of records. The few large ones that meet each other
// are swept along x. Each pair whose layers meet, whose bounds overlap, of
// which at least one is a trigger and at least one moved is reported once:
// two binned volumes from the cell that holds the low corner of their
// bounds' overlap, a large and a binned one from the binned one's corner
// cell. Volumes that meet no layer are skipped. Volumes wider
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
        uint32_t want;  // the binned layers it meets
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
    void Bin();
    // The pairs with a binned volume are written without a branch into
    // `found`, which only grows, from `used` on (returned past the last
    // one): whether two bounds in a cell overlap is a toss-up.
    void Reserve(size_t used, size_t more);
    size_t PairBinned(size_t used);
    // The binned volumes of the layers large ones look for, once each, by
    // the cell of their low corner: a large volume walks a row of cells as
    // one run.
    uint32_t CornerSlot(int x, int z) const;
    bool InCorners(uint8_t kind) const;  // of a binned volume
    void BinCorners(std::span<const GridVolume> volumes);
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
    std::vector<Item> binnedItems;  // beside them: their records
    std::vector<Cells> binnedCells; // and the cells they cover
    std::vector<uint8_t> volumeKinds;  // per volume: its kind (or unbinned, wide)
    std::vector<uint32_t> firstSlots;  // per binned volume in kind order: the slot of its first cell
    std::vector<Item> items;        // volumes by slot, in kind order
    std::vector<uint8_t> kinds;     // beside the items
    // The corner tables: one per layer large volumes look for, each by slot.
    int reachX = 0, reachZ = 0;     // the most cells a binned volume spans past its first
    uint32_t cornerLayers = 0, cornerMask = 0, cornerShift = 0;
    uint32_t planeOf[32] = {};      // per layer: its table
    std::vector<uint32_t> cornerStart;   // per table and slot: first item, then one past the last
    std::vector<uint32_t> cornerCursor;  // per table and slot: next item to fill
    std::vector<uint32_t> cornerSlots;   // per corner volume in kind order: its table and slot
    std::vector<Item> cornerItems;
    std::vector<uint8_t> cornerSubs;     // beside them: trigger and moved bits
};

}  // namespace engine
