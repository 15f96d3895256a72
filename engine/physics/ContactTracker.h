#pragma once
#include <cstdint>
#include <vector>

#include "engine/scene/Object.h"

namespace engine {

class Collider;
class Node;

// One side of a pair as the world files it: what the tracker needs without
// reading the collider. `hooks` are its node's component hooks (HookBits) as
// of the step's sync. `at` and `node` are where the collider and its node
// were when filed: the tracker uses them only to ask the memory ahead of the
// look through `collider`, and only for pairs not ended, whose colliders (and
// so their nodes) are still in the world; the node's component list is read
// for that, nothing else. One line each: the world's list of them is read
// by slot, out of order, and a side across two lines would wait for both.
struct alignas(64) ContactSide {
    uint64_t id = 0;
    Ref<Collider> collider;
    uint32_t hooks = 0;
    const Collider* at = nullptr;
    const Node* node = nullptr;
};

// The contact pairs of a world and their enter / stay / exit delivery. The
// world fills Overlaps() after each step; Deliver() compares them with the
// pairs of the step before and calls the contact hooks. Delivery survives
// callbacks that destroy, disable or add colliders: a pair that ends during
// the walk is skipped from then on, and exits of a leaving collider are
// delivered at once (EndContacts).
//
// A leaving collider finds the pairs where it has the lower id by a search in
// the sorted pairs; for those where it has the higher id, the first collider
// to leave after a delivery lists the pairs by their higher id. Pairs that end
// stay in place, marked, until the next delivery. A pair not marked ended has
// both colliders in the world as they were when it was found: a collider that
// leaves, even between the step's search and its delivery, ends its pairs.
//
// A call goes only to nodes whose components override that hook: a side whose
// node did not have it when the pair was found costs no look at its collider,
// as long as no component was attached since (then the nodes are asked
// again).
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
    // What a call reads of a pair, apart from its ids: kept beside the
    // sorted records, in the order the overlaps came.
    struct Sides {
        Ref<Collider> a, b;
        // For prefetching only (see ContactSide).
        const Collider *atA = nullptr, *atB = nullptr;
        const Node *nodeA = nullptr, *nodeB = nullptr;
    };
    // A pair's record in the sorted lists: small, so the sort and the diff
    // with the last step stream through them.
    struct Pair {
        uint64_t idA = 0, idB = 0;  // idA < idB
        uint32_t side = 0;          // into the Sides of its list
        uint8_t hooksA = 0, hooksB = 0;  // contact hooks of each side when found
        bool announced = false;  // enter delivered (or being delivered)
        bool ended = false;
        bool operator<(const Pair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    };
    // A pair that ended, with its sides: they outlive the list they came from.
    struct Ended {
        Pair pair;
        Sides sides;
    };
    // An overlap's place in the sort: both ids packed in one word while they
    // fit in 32 bits each, sorted by radix (otherwise the pairs' ids are
    // compared). While they fit, the key is all the tracker keeps of an
    // overlap's record, so the sorted records are written from the sorted
    // keys in one pass, without a look back at the overlaps in the order
    // they came.
    struct SortKey {
        uint64_t ids;
        uint32_t index;  // into overlapSides (and overlaps, once ids are wide)
        uint8_t hooksA = 0, hooksB = 0;
        bool ended = false;  // a side left before the delivery
    };
    // A call to make: `at` is where it falls among the current pairs (an
    // exit goes before the pair at its place).
    struct Pending {
        Kind kind;
        uint32_t index;  // into pairs (enter, stay) or exits (exit)
        uint32_t at;
    };

    static uint32_t HookOf(Kind kind);
    static void Notify(Kind kind, Collider& self, Collider& other);
    // The side's node cannot take the call: nothing to deliver to it.
    bool Unheard(Kind kind, uint32_t sideHooks) const;
    bool Unheard(Kind kind, const Pair& p) const { return Unheard(kind, p.hooksA | p.hooksB); }
    // The hooks read when the pairs were found still hold.
    bool HooksCurrent() const;
    void DeliverPair(Kind kind, const Pair& p, const Sides& s);
    void DeliverStay(Pair& p);
    // Stays no side heard when found, between the pairs `from` and `to`:
    // delivered only once a component was attached since.
    void DeliverQuiet(size_t from, size_t to);
    // Asks the memory for what a call to come reads, one link of the chain
    // per stage: the record of its sides, their colliders and nodes, the
    // hearing nodes' component lists, their components.
    void PrefetchSides(Pending e, int stage) const;
    static constexpr int kFetchStages = 4;
    static constexpr size_t kFetchAhead[kFetchStages] = {24, 16, 8, 4};
    // Orders the overlaps by ids, each pair once, into `overlaps`.
    void SortOverlaps();
    // An id does not fit the packed key: the overlaps so far get their
    // records from their keys, and the ones to come are filed with records.
    void WidenIds();
    // Sorts `keys` by their lowest `bits` bits (stable), using `spare`.
    static void RadixSort(std::vector<SortKey>& keys, std::vector<SortKey>& spare, int bits);
    // Lists the pairs not ended by their higher id (in pair order within one id).
    void IndexPairs();
    void EndPair(Pair& p);

    std::vector<Pair> pairs;        // current, sorted
    std::vector<Sides> pairSides;   // of the current pairs
    // Found by the last step: their records while ids are wide (else only
    // their keys), then, sorted, the records of the delivery.
    std::vector<Pair> overlaps;
    std::vector<Sides> overlapSides;  // of the overlaps, as they came
    std::vector<SortKey> keys;      // of the overlaps, as they came
    std::vector<SortKey> spare;     // the other half of the radix sort
    std::vector<Pair> sorted;       // the overlaps in order, once each
    bool wideIds = false;           // an overlap's id does not fit the packed key
    uint64_t maxId = 0;             // the largest id among the overlaps
    std::vector<Ended> exits;       // pairs that ended in the last step
    std::vector<Pending> pending;
    std::vector<SortKey> byHigher;  // the pairs' higher ids and indices, sorted by id
    bool indexed = false;           // the index lists the current pairs
    size_t live = 0;                // pairs not ended
    bool delivering = false;
    uint64_t hooksStamp = 0;  // of the delivery under way
};

}  // namespace engine
