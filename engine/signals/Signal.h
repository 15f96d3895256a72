#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/Event.h"

namespace engine {

// Base of every signal type, so the bus can clear them all.
class SignalBase {
public:
    virtual ~SignalBase() = default;
    virtual void RemoveAllListeners() = 0;
    virtual size_t ListenerCount() const = 0;
};

// A typed signal of the signal bus. Declare one type per signal and obtain
// its single instance with Signals::Get:
//
//   struct TutorCloseSignal : engine::Signal<> {};
//   struct ActivateCameraScrollSignal : engine::Signal<engine::Node*> {};
//
// Listeners run in ascending order, listeners of equal order in the order
// they were added. The listener list of a dispatch is fixed when it starts:
// one added meanwhile first hears the next dispatch, one removed meanwhile
// is not called again (its owner may be gone).
template <class... Args>
class Signal : public SignalBase {
public:
    using Listener = std::function<void(Args...)>;

    Signal() : core(std::make_shared<Core>()) {}
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The listener stays until its subscription is dropped or reset, or the bus is cleared.
    [[nodiscard]] Subscription AddListener(Listener listener, int order = 0) {
        uint64_t id = core->nextId++;
        core->Insert(std::make_unique<Entry>(Entry{id, order, std::move(listener), false}));
        return Subscription(core, id);
    }

    void Dispatch(Args... args) {
        std::shared_ptr<Core> keep = core;  // a listener may clear the bus
        ++keep->dispatching;
        size_t count = keep->entries.size();
        for (size_t i = 0; i < count; ++i) {
            Entry* e = keep->entries[i].get();
            if (!e->removed) e->listener(args...);
        }
        if (--keep->dispatching == 0) keep->Settle();
    }

    void RemoveAllListeners() override {
        for (auto& e : core->entries) e->removed = true;
        core->added.clear();
        if (core->dispatching == 0) core->Settle();
    }

    size_t ListenerCount() const override {
        size_t n = core->added.size();
        for (auto& e : core->entries)
            if (!e->removed) ++n;
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        int order;
        Listener listener;
        bool removed;
    };
    struct Core : detail::EventCoreBase {
        std::vector<std::unique_ptr<Entry>> entries;  // sorted by order, then by id
        std::vector<std::unique_ptr<Entry>> added;    // added during a dispatch
        uint64_t nextId = 1;
        int dispatching = 0;

        void Insert(std::unique_ptr<Entry> e) {
            if (dispatching > 0) {
                added.push_back(std::move(e));
                return;
            }
            auto at = std::upper_bound(entries.begin(), entries.end(), e->order,
                                       [](int order, const std::unique_ptr<Entry>& x) { return order < x->order; });
            entries.insert(at, std::move(e));
        }
        void Remove(uint64_t id) override {
            for (auto& e : entries)
                if (e->id == id) e->removed = true;
            std::erase_if(added, [id](const std::unique_ptr<Entry>& e) { return e->id == id; });
            if (dispatching == 0) Settle();
        }
        void Settle() {
            std::erase_if(entries, [](const std::unique_ptr<Entry>& e) { return e->removed; });
            std::vector<std::unique_ptr<Entry>> pending = std::move(added);
            added.clear();
            for (auto& e : pending) Insert(std::move(e));
        }
    };
    std::shared_ptr<Core> core;
};

}  // namespace engine
