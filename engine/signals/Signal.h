#pragma once
#include <functional>

#include "engine/core/ListenerList.h"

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
// they were added. Changes during a dispatch follow the rule of ListenerList:
// a listener removed meanwhile is not called again (its owner may be gone),
// one added meanwhile first hears the next dispatch.
template <class... Args>
class Signal : public SignalBase {
public:
    using Listener = std::function<void(Args...)>;

    Signal() = default;
    Signal(const Signal&) = delete;
    Signal& operator=(const Signal&) = delete;

    // The listener stays until its subscription is dropped or reset, or the bus is cleared.
    [[nodiscard]] Subscription AddListener(Listener listener, int order = 0) {
        return list.Add(std::move(listener), order);
    }
    void Dispatch(Args... args) { list.Raise(args...); }
    void RemoveAllListeners() override { list.Clear(); }
    size_t ListenerCount() const override { return list.Count(); }

private:
    detail::ListenerList<Args...> list;
};

}  // namespace engine
