#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <bit>
#include <utility>

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

namespace engine {

uint32_t ContactTracker::HookOf(Kind kind) {
    switch (kind) {
        case Kind::Enter: return HookContactEnter;
        case Kind::Stay: return HookContactStay;
        case Kind::Exit: break;
    }
    return HookContactExit;
}

namespace {
// The hooks a pair's record keeps of each side.
constexpr uint32_t kContactHooks = HookContactEnter | HookContactStay | HookContactExit;
static_assert(kContactHooks <= 0xffu);
}  // namespace

void ContactTracker::AddOverlap(const ContactSide& a, const ContactSide& b) {
    const ContactSide* lo = &a;
    const ContactSide* hi = &b;
    if (hi->id < lo->id) std::swap(lo, hi);
    auto index = uint32_t(overlapSides.size());
    auto hooksA = uint8_t(lo->hooks & kContactHooks), hooksB = uint8_t(hi->hooks & kContactHooks);
    overlapSides.push_back({lo->collider, hi->collider, lo->at, hi->at, lo->node, hi->node});
    if (!wideIds && (hi->id >> 32) != 0) WidenIds();
    if (wideIds) overlaps.push_back({lo->id, hi->id, index, hooksA, hooksB});
    maxId = std::max(maxId, hi->id);
    keys.push_back({(lo->id << 32) | (hi->id & 0xffffffffu), index, hooksA, hooksB});
}

void ContactTracker::WidenIds() {
    wideIds = true;
    overlaps.clear();
    for (const SortKey& k : keys)
        overlaps.push_back({k.ids >> 32, k.ids & 0xffffffffu, k.index, k.hooksA, k.hooksB, false, k.ended});
}

void ContactTracker::RadixSort(std::vector<SortKey>& keys, std::vector<SortKey>& spare, int bits) {
    // Lowest digit first, in as few passes as digits of up to 12 bits allow
    // (a pass's counts stay in the first cache); one read counts them all.
    constexpr int kMaxDigit = 12, kMaxPasses = 6;
    static_assert(kMaxDigit * kMaxPasses >= 64);
    if (bits <= 0 || keys.size() < 2) return;
    const int passes = (std::min(bits, 64) + kMaxDigit - 1) / kMaxDigit;
    const int digit = (bits + passes - 1) / passes;
    const uint64_t mask = (uint64_t(1) << digit) - 1;
    const size_t buckets = size_t(1) << digit;
    spare.resize(keys.size());
    static thread_local uint32_t counts[kMaxPasses][1u << kMaxDigit];
    for (int pass = 0; pass < passes; ++pass) std::fill(counts[pass], counts[pass] + buckets, 0u);
    for (const SortKey& k : keys)
        for (int pass = 0; pass < passes; ++pass) ++counts[pass][(k.ids >> (pass * digit)) & mask];
    for (int pass = 0; pass < passes; ++pass) {
        uint32_t* count = counts[pass];
        uint32_t at = 0;
        for (size_t d = 0; d < buckets; ++d) at += std::exchange(count[d], at);
        const int shift = pass * digit;
        for (const SortKey& k : keys) spare[count[(k.ids >> shift) & mask]++] = k;
        keys.swap(spare);
    }
}

void ContactTracker::SortOverlaps() {
    sorted.clear();
    // Each pair once: the first filed of those with the same ids.
    auto keep = [this](const Pair& p) {
        if (sorted.empty() || sorted.back().idA != p.idA || sorted.back().idB != p.idB) sorted.push_back(p);
    };
    if (wideIds) {
        // Small keys move in the sort rather than whole pairs.
        std::sort(keys.begin(), keys.end(),
                  [this](const SortKey& x, const SortKey& y) { return overlaps[x.index] < overlaps[y.index]; });
        // The gather reads the overlaps out of order: ask for them a few ahead.
        constexpr size_t kAhead = 16;
        for (size_t i = 0; i < keys.size(); ++i) {
            if (i + kAhead < keys.size()) {
                const Pair* ahead = &overlaps[keys[i + kAhead].index];
                __builtin_prefetch(ahead);
                __builtin_prefetch(reinterpret_cast<const char*>(ahead + 1) - 1);
            }
            keep(overlaps[keys[i].index]);
        }
    } else {
        // Both ids side by side in as few bits as the largest needs.
        const int width = std::bit_width(maxId);
        const uint64_t low = (uint64_t(1) << width) - 1;
        for (SortKey& k : keys) k.ids = ((k.ids >> 32) << width) | (k.ids & 0xffffffffu);
        RadixSort(keys, spare, 2 * width);
        for (const SortKey& k : keys) keep({k.ids >> width, k.ids & low, k.index, k.hooksA, k.hooksB, false, k.ended});
    }
    overlaps.swap(sorted);
    keys.clear();
    wideIds = false;
    maxId = 0;
}

bool ContactTracker::HooksCurrent() const { return Node::AttachCount() == hooksStamp; }

bool ContactTracker::Unheard(Kind kind, uint32_t sideHooks) const {
    return !(sideHooks & HookOf(kind)) && HooksCurrent();
}

void ContactTracker::Notify(Kind kind, Collider& self, Collider& other) {
    Node* n = self.GetNode();
    if (!n || !(n->ComponentHooks() & HookOf(kind))) return;
    Ref<Node> node(n);
    Ref<Collider> otherRef(&other);
    // Index walk: callbacks may add components to this node. Only a call can
    // destroy the node or the other side, so both are looked up after each.
    for (size_t i = 0; i < n->Components().size(); ++i) {
        Component* c = n->Components()[i].get();
        if (!(c->Hooks() & HookOf(kind)) || c->IsDestroying() || !c->IsActiveAndEnabled()) continue;
        switch (kind) {
            case Kind::Enter: CatchFault("OnContactEnter", c, [&] { c->OnContactEnter(other); }); break;
            case Kind::Stay: CatchFault("OnContactStay", c, [&] { c->OnContactStay(other); }); break;
            case Kind::Exit: CatchFault("OnContactExit", c, [&] { c->OnContactExit(other); }); break;
        }
        if (!node || !otherRef) return;
    }
}

void ContactTracker::DeliverPair(Kind kind, const Pair& p, const Sides& s) {
    if (!Unheard(kind, p.hooksA))
        if (Collider* a = s.a.Get())
            if (Collider* b = s.b.Get()) Notify(kind, *a, *b);
    // The first side's callbacks may have ended the pair.
    if (kind != Kind::Exit && p.ended) return;
    if (!Unheard(kind, p.hooksB))
        if (Collider* b = s.b.Get())
            if (Collider* a = s.a.Get()) Notify(kind, *b, *a);
}

void ContactTracker::DeliverStay(Pair& p) {
    if (p.ended || Unheard(Kind::Stay, p)) return;  // nothing to say
    DeliverPair(Kind::Stay, p, pairSides[p.side]);
}

void ContactTracker::DeliverQuiet(size_t from, size_t to) {
    if (HooksCurrent()) return;
    for (size_t k = from; k < to; ++k) DeliverStay(pairs[k]);
}

// Inlined early: a call that only prefetches reads as having no effect, and
// the compiler drops it.
[[gnu::always_inline]] inline void ContactTracker::PrefetchSides(Pending e, int stage) const {
    const bool exit = e.kind == Kind::Exit;
    const Pair& p = exit ? exits[e.index].pair : pairs[e.index];
    const uint32_t hook = HookOf(e.kind);
    // The other side is read by the call too (its handle), so both come when
    // either side hears it.
    if (p.ended || !((p.hooksA | p.hooksB) & hook)) return;
    const Sides& s = exit ? exits[e.index].sides : pairSides[p.side];
    if (stage == 0) {
        __builtin_prefetch(&s);
        __builtin_prefetch(reinterpret_cast<const char*>(&s + 1) - 1);
        return;
    }
    const Node* hearing[2] = {p.hooksA & hook ? s.nodeA : nullptr, p.hooksB & hook ? s.nodeB : nullptr};
    if (stage == 1) {
        for (const void* at : {static_cast<const void*>(s.atA), static_cast<const void*>(s.atB)}) __builtin_prefetch(at);
        // The table slots the call's handle lookups read.
        s.a.Prefetch();
        s.b.Prefetch();
        // A node's handle, and its component list beside its hooks.
        for (const Node* n : {s.nodeA, s.nodeB})
            if (n) {
                const auto* list = &n->Components();
                __builtin_prefetch(n);
                __builtin_prefetch(list);
                __builtin_prefetch(list + 1);
            }
    } else if (stage == 2) {
        for (const Node* n : hearing)
            if (n) {
                __builtin_prefetch(n->Components().data());
                ObjectTable::Prefetch(n->Handle());
            }
    } else {
        // The first components of a hearing node: the call asks each for its
        // hooks and flags.
        constexpr size_t kComponents = 4;
        for (const Node* n : hearing)
            if (n) {
                const auto& list = n->Components();
                for (size_t c = 0; c < list.size() && c < kComponents; ++c) {
                    const auto* at = reinterpret_cast<const char*>(list[c].get());
                    __builtin_prefetch(at);
                    __builtin_prefetch(at + sizeof(Component) - 1);
                }
            }
    }
}

void ContactTracker::Deliver(uint64_t stamp) {
    hooksStamp = stamp;
    SortOverlaps();

    // Merge the previous pairs with the new overlaps, both sorted by ids;
    // pairs that ended since are gone. Stays no side hears are left out of
    // the calls to make (the walk goes back for them only if a component was
    // attached since their hooks were read).
    exits.clear();
    pending.clear();
    size_t i = 0, j = 0;
    size_t gone = 0;  // overlaps of colliders that left before the delivery
    while (i < pairs.size() || j < overlaps.size()) {
        if (i < pairs.size() && pairs[i].ended) {
            ++i;
        } else if (j < overlaps.size() && overlaps[j].ended) {
            ++j;
            ++gone;
        } else if (j == overlaps.size() || (i < pairs.size() && pairs[i] < overlaps[j])) {
            if (pairs[i].announced) {
                exits.push_back({pairs[i], pairSides[pairs[i].side]});
                pending.push_back({Kind::Exit, uint32_t(exits.size() - 1), uint32_t(j)});
            }
            ++i;
        } else if (i == pairs.size() || overlaps[j] < pairs[i]) {
            pending.push_back({Kind::Enter, uint32_t(j), uint32_t(j)});
            ++j;
        } else {
            Pair& p = overlaps[j];
            p.announced = pairs[i].announced;
            if (!p.announced)
                pending.push_back({Kind::Enter, uint32_t(j), uint32_t(j)});
            else if ((p.hooksA | p.hooksB) & HookContactStay)
                pending.push_back({Kind::Stay, uint32_t(j), uint32_t(j)});
            ++i;
            ++j;
        }
    }
    pairs.swap(overlaps);
    pairSides.swap(overlapSides);
    overlaps.clear();
    overlapSides.clear();
    live = pairs.size() - gone;
    indexed = false;  // listed when a collider first leaves

    delivering = true;
    size_t walked = 0;  // the pairs before it have had their turn
    for (size_t k = 0; k < pending.size(); ++k) {
        // Each call reads both colliders, their nodes and the hearing nodes'
        // components, scattered in memory: ask for them some calls ahead, each
        // step of the chain once the one before has come.
        for (int stage = 0; stage < kFetchStages; ++stage)
            if (size_t ahead = k + kFetchAhead[stage]; ahead < pending.size()) PrefetchSides(pending[ahead], stage);
        Pending e = pending[k];
        DeliverQuiet(walked, e.at);
        if (e.kind == Kind::Exit) {
            walked = e.at;
            Ended& x = exits[e.index];
            if (x.pair.ended) continue;  // already delivered by EndContacts
            x.pair.ended = true;
            if (Unheard(Kind::Exit, x.pair)) continue;
            Ended copy = x;  // callbacks may grow the list
            DeliverPair(Kind::Exit, copy.pair, copy.sides);
        } else {
            walked = e.at + 1;
            Pair& p = pairs[e.index];
            if (e.kind == Kind::Stay) {
                DeliverStay(p);
                continue;
            }
            if (p.ended) continue;
            p.announced = true;
            if (!Unheard(Kind::Enter, p)) DeliverPair(Kind::Enter, p, pairSides[p.side]);
        }
    }
    DeliverQuiet(walked, pairs.size());
    delivering = false;
    exits.clear();
}

void ContactTracker::IndexPairs() {
    indexed = true;
    byHigher.clear();
    uint64_t largest = 0;
    for (uint32_t k = 0; k < pairs.size(); ++k)
        if (!pairs[k].ended) {
            byHigher.push_back({pairs[k].idB, k});
            largest = std::max(largest, pairs[k].idB);
        }
    RadixSort(byHigher, spare, std::bit_width(largest));
}

void ContactTracker::EndPair(Pair& p) {
    p.ended = true;
    --live;
}

void ContactTracker::EndContacts(Collider& c, bool notify) {
    uint64_t id = c.Id();
    // Mark first, then call back, so nested calls see a settled list.
    size_t firstExit = exits.size();
    if (!indexed) IndexPairs();
    auto end = [&](Pair& p) {
        if (p.ended) return;
        EndPair(p);
        if (p.announced && notify) exits.push_back({p, pairSides[p.side]});
    };
    // In pair order: those where it is the higher id, then the lower.
    auto higher = std::lower_bound(byHigher.begin(), byHigher.end(), id,
                                   [](const SortKey& k, uint64_t v) { return k.ids < v; });
    for (; higher != byHigher.end() && higher->ids == id; ++higher) end(pairs[higher->index]);
    auto lower = std::lower_bound(pairs.begin(), pairs.end(), id, [](const Pair& p, uint64_t v) { return p.idA < v; });
    for (; lower != pairs.end() && lower->idA == id; ++lower) end(*lower);
    // Between a step's search and its delivery, the overlaps found may name it
    // too (at any other time there are none).
    if (wideIds) {
        for (Pair& p : overlaps)
            if (p.idA == id || p.idB == id) p.ended = true;
    } else {
        for (SortKey& k : keys)
            if ((k.ids >> 32) == id || (k.ids & 0xffffffffu) == id) k.ended = true;
    }
    if (delivering)
        for (size_t k = 0; k < firstExit; ++k) {
            Pair& p = exits[k].pair;
            if (!p.ended && (p.idA == id || p.idB == id)) {
                p.ended = true;
                if (notify) exits.push_back(Ended(exits[k]));
            }
        }
    size_t lastExit = exits.size();
    for (size_t k = firstExit; k < lastExit; ++k) {
        Ended x = exits[k];  // copy: nested calls may grow the list
        DeliverPair(Kind::Exit, x.pair, x.sides);
    }
    if (!delivering) exits.resize(firstExit);
}

void ContactTracker::Clear() {
    pairs.clear();
    pairSides.clear();
    overlaps.clear();
    overlapSides.clear();
    keys.clear();
    spare.clear();
    sorted.clear();
    wideIds = false;
    maxId = 0;
    exits.clear();
    pending.clear();
    byHigher.clear();
    live = 0;
    indexed = false;
}

}  // namespace engine
