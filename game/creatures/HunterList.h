#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/scene/Object.h"

namespace Ostrel {

class BrainComponent;

// The hunters one food remembers, in the order they first chose it. The
// entries live in blocks of one pool shared by every food: a food that goes
// hands its blocks back, so a crowd that lives on reuses them and a hunt
// takes no heap block once the pool has grown to the crowd's need.
class HunterList {
public:
    HunterList() = default;
    HunterList(const HunterList&) = delete;
    HunterList& operator=(const HunterList&) = delete;
    ~HunterList() { Clear(); }

    // Remembered once each; a new hunter takes the first entry of one that is
    // gone, so the list holds at most the hunters alive at once.
    void Add(BrainComponent* brain);
    // Entries held, the gone hunters' among them.
    size_t Size() const { return size; }
    // The hunter in entry `i` (null when gone). By index, so a call made for
    // one entry may add to other lists, or to this one past `i`.
    BrainComponent* At(size_t i) const;
    // Hands every block back to the pool.
    void Clear();
    // Blocks of the shared pool that lists hold now.
    static size_t BlocksInUse();

private:
    int32_t first = -1;
    int32_t last = -1;
    size_t size = 0;
};

}  // namespace Ostrel
