#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Collider;

// One side of a pair as the world files it: what the tracker needs without
// reading the collider. `hooks` are its node's component hooks (HookBits) as
// of the step's sync.
struct ContactSide {
    uint64_t id = 0;
    Ref<Collider> collider;
    uint32_t joinCount = 0;
    uint32_t hooks = 0;
};

// The contact pairs of a world and their enter / stay / exit delivery. The
// world fills Overlaps() after each step; Deliver() compares them with the
// pairs of the step before and calls the contact hooks. Delivery survives
// callbacks that destroy, disable or add colliders: a pair that ends during
// the walk is skipped from then on, and exits of a leaving collider are
// delivered at once (EndContacts).
//
// After each delivery, the first collider to leave lists every collider's
// pairs (indices into the pairs, in order), so that each leaving collider
// finds its own pairs without walking all of them. Pairs that end stay in
// place, marked, until the next delivery.
//
// A call goes only to nodes whose components override that hook: a pair
// neither of whose nodes had it when the pair was found costs no look at
// either collider, as long as no component was attached since (then the
// nodes are asked again).
class ContactTracker {
public:
    // Adds an overlapping pair found by the last step (any order of the two).
    void AddOverlap(const ContactSide& a, const ContactSide& b);
    // Sorts the overlaps, diffs them with the previous pairs and delivers.
    // `hooksStamp` is Node::AttachCount() when the sides' hooks were read.
    void Deliver(uint64_t hooksStamp);
    // `c` leaves the world: its pairs end now. With `notify`, pairs whose
    // enter was delivered get their exit now, on both sides.
    void EndContacts(Collider& c, bool notify);
    size_t PairCount() const { return live; }
    bool Delivering() const { return delivering; }
    void Clear();

private:
    enum class Kind : uint8_t { Enter, Stay, Exit };
    struct Pair {
        uint64_t idA = 0, idB = 0;  // idA < idB
        Ref<Collider> a, b;
        uint32_t joinA = 0, joinB = 0;
        uint32_t hooks = 0;      // of both sides when found
        bool announced = false;  // enter delivered (or being delivered)
        bool ended = false;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };
    // An overlap's place in the sort: both ids packed in one word while they
    // fit in 32 bits each, sorted by radix (otherwise the pairs' ids are
    // compared).
    struct SortKey {
        uint64_t ids;
        uint32_t index;  // into overlaps
    };
    struct Pending {
        Kind kind;
        uint32_t index;  // into pairs (enter, stay) or exits (exit)
    };

    static bool Valid(const Pair& p);
    static uint32_t HookOf(Kind kind);
    static void Notify(Kind kind, Collider& self, Collider& other);
    // Neither side's node can take the call: nothing to deliver.
    bool Unheard(Kind kind, const Pair& p) const;
    void DeliverPair(Kind kind, Pair& p);
    // Orders the overlaps by ids, each pair once.
    void SortOverlaps();
    void RadixSortKeys();
    void IndexPairs();
    void EndPair(Pair& p);

    std::vector<Pair> pairs;     // current, sorted
    std::vector<Pair> overlaps;  // found by the last step
    std::vector<SortKey> keys;   // of the overlaps
    std::vector<SortKey> spare;  // the other half of the radix sort
    std::vector<Pair> sorted;    // the overlaps in order, once each
    bool wideIds = false;        // an overlap's id does not fit the packed key
    uint64_t maxId = 0;          // the largest id among the overlaps
    std::vector<Pair> exits;     // pairs that ended in the last step
    std::vector<Pending> pending;
    std::vector<uint32_t> byCollider;  // pair indices, grouped by collider
    uint64_t epoch = 0;                // of the current index
    bool indexed = false;              // the index lists the current pairs
    size_t live = 0;                   // pairs not ended
    bool delivering = false;
    uint64_t hooksStamp = 0;  // of the delivery under way
    static inline uint64_t nextEpoch = 1;  // unique across worlds
};

}  // namespace engine
