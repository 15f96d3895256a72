#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

namespace detail {
// Shared between an event and its subscriptions, so either may go first.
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

// A list of callbacks called in subscription order. Subscribing or
// unsubscribing from inside a callback is safe: the listener list of a raise
// is fixed when the raise starts, so the change takes effect from the next
// raise (a listener removed mid-raise is still called in that raise, one
// added mid-raise is not).
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() : core(std::make_shared<Core>()) {}
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Callback callback) {
        uint64_t id = core->nextId++;
        core->entries.push_back(std::make_unique<Entry>(Entry{id, std::move(callback), false}));
        return Subscription(core, id);
    }

    void Raise(Args... args) {
        // Keep the core alive even if the owner of the event is torn down by a callback.
        std::shared_ptr<Core> keep = core;
        size_t count = keep->entries.size();
        ++keep->raising;
        for (size_t i = 0; i < count; ++i) {
            Entry* e = keep->entries[i].get();
            if (!e->cleared) e->callback(args...);
        }
        --keep->raising;
        if (keep->raising == 0) keep->Compact();
    }

    // Removes every listener; their subscriptions become inert.
    void Clear() {
        for (auto& e : core->entries) e->cleared = true;
        core->removedIds.clear();
        if (core->raising == 0) core->Compact();
    }

    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : core->entries)
            if (!e->cleared && !core->IsRemoved(e->id)) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Callback callback;
        bool cleared;  // dropped by Clear(): never called again
    };
    struct Core : detail::EventCoreBase {
        std::vector<std::unique_ptr<Entry>> entries;
        std::vector<uint64_t> removedIds;  // removed while raising, compacted after
        uint64_t nextId = 1;
        int raising = 0;

        bool IsRemoved(uint64_t id) const {
            for (uint64_t r : removedIds)
                if (r == id) return true;
            return false;
        }
        void Remove(uint64_t id) override {
            if (raising > 0) {
                removedIds.push_back(id);
                return;
            }
            for (size_t i = 0; i < entries.size(); ++i)
                if (entries[i]->id == id) {
                    entries.erase(entries.begin() + long(i));
                    return;
                }
        }
        void Compact() {
            std::erase_if(entries, [&](const std::unique_ptr<Entry>& e) { return e->cleared || IsRemoved(e->id); });
            removedIds.clear();
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace engine
