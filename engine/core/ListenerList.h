#pragma once
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Fault.h"

namespace engine {

namespace detail {
// Shared between a listener list and its subscriptions, so either may go first.
struct EventCoreBase {
    virtual ~EventCoreBase() = default;
    virtual void Remove(uint64_t id) = 0;
};
}  // namespace detail

// Move-only handle of one listener. Dropping it (or calling Reset) removes the
// listener; a listener held as a member goes away with its owner.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventCoreBase> core, uint64_t id) : core(std::move(core)), id(id) {}
    Subscription(Subscription&& other) noexcept : core(std::move(other.core)), id(other.id) { other.id = 0; }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            core = std::move(other.core);
            id = other.id;
            other.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (id != 0)
            if (auto c = core.lock()) c->Remove(id);
        core.reset();
        id = 0;
    }
    bool Active() const { return id != 0 && !core.expired(); }

private:
    std::weak_ptr<detail::EventCoreBase> core;
    uint64_t id = 0;
};

namespace detail {

// The one listener list behind Event and Signal. Listeners run in ascending
// order, equal orders in the order they were added. The rule while a raise
// runs (also a raise nested inside it):
//   * a listener removed (or cleared) is not called again, not even later in
//     the same raise: its owner may be gone;
//   * a listener added is not called by that raise; the first raise that
//     starts after the add calls it.
// A listener that throws is reported at the boundary and the raise goes on
// with the next one. A raise allocates nothing.
template <class... Args>
class ListenerList {
public:
    using Callback = std::function<void(Args...)>;

    ListenerList() : core(std::make_shared<Core>()) {}
    // A list destroyed by one of its own listeners calls no one after it.
    ~ListenerList() { Clear(); }
    ListenerList(const ListenerList&) = delete;
    ListenerList& operator=(const ListenerList&) = delete;

    Subscription Add(Callback callback, int order) {
        uint64_t id = core->nextId++;
        core->Insert(std::make_unique<Entry>(Entry{id, order, std::move(callback), false}));
        return Subscription(core, id);
    }

    void Raise(const Args&... args) {
        // Keep the core alive even if a listener tears down the owner of the list.
        std::shared_ptr<Core> keep = core;
        Walk walk{0, keep->nextId, keep->walks};
        keep->walks = &walk;
        struct Done {
            Core& c;
            Walk& w;
            ~Done() {
                c.walks = w.outer;
                if (!c.walks) c.Compact();
            }
        } done{*keep, walk};
        for (; walk.index < keep->entries.size(); ++walk.index) {
            Entry* e = keep->entries[walk.index].get();
            if (e->removed || e->id >= walk.limit) continue;
            CatchFault(
                "listener", [e] { return FaultSource{TypeName(e->callback.target_type()), {}}; },
                [&] { e->callback(args...); });
        }
    }

    // Removes every listener; their subscriptions become inert.
    void Clear() {
        for (auto& e : core->entries) e->removed = true;
        if (!core->walks) core->Compact();
    }

    size_t Count() const {
        size_t n = 0;
        for (auto& e : core->entries)
            if (!e->removed) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        int order;
        Callback callback;
        bool removed;  // compacted away once no raise walks the list
    };
    // One raise in progress; nested raises stack up on the caller's stack.
    struct Walk {
        size_t index;
        uint64_t limit;  // listeners added from here on wait for a later raise
        Walk* outer;
    };
    struct Core : EventCoreBase {
        // Sorted by order, then by id. Entries are boxed so a listener that adds
        // another never moves the callback that is running.
        std::vector<std::unique_ptr<Entry>> entries;
        uint64_t nextId = 1;
        Walk* walks = nullptr;

        void Insert(std::unique_ptr<Entry> e) {
            size_t at = entries.size();
            while (at > 0 && entries[at - 1]->order > e->order) --at;
            entries.insert(entries.begin() + long(at), std::move(e));
            // Walks past the insertion point keep their place.
            for (Walk* w = walks; w; w = w->outer)
                if (at <= w->index) ++w->index;
        }
        void Remove(uint64_t id) override {
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i]->id == id) {
                    if (walks)
                        entries[i]->removed = true;
                    else
                        entries.erase(entries.begin() + long(i));
                    return;
                }
        }
        void Compact() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace detail
}  // namespace engine
