#pragma once
#include <cstddef>
#include <functional>

#include "engine/core/ListenerList.h"

namespace engine {

// A list of callbacks called in subscription order, for class-wide events.
// Subscribing, unsubscribing or clearing from inside a callback follows the
// rule of ListenerList: a listener removed meanwhile is not called again, one
// added meanwhile is first called by the next raise. A callback that throws is
// logged and the raise goes on with the next one.
template <class... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    [[nodiscard]] Subscription Subscribe(Callback callback) { return list.Add(std::move(callback), 0); }
    void Raise(Args... args) { list.Raise(args...); }
    // Removes every listener; their subscriptions become inert.
    void Clear() { list.Clear(); }
    size_t ListenerCount() const { return list.Count(); }

private:
    detail::ListenerList<Args...> list;
};

}  // namespace engine
