#pragma once
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/signals/Signal.h"

namespace engine {

// The signal bus: one instance of each signal type for the whole process,
// obtained by type. Instances live as long as the process; ClearAll (done on
// every game restart) removes their listeners, not the signals.
class Signals {
public:
    template <class T>
    static T& Get() {
        static_assert(std::is_base_of_v<SignalBase, T>, "signals derive from engine::Signal<...>");
        static T* instance = Register(std::make_unique<T>());
        return *instance;
    }

    // Removes every listener of every signal; their subscriptions become inert.
    static void ClearAll();
    // Listeners of every signal together (a figure that must stay flat across
    // restarts).
    static size_t ListenerCount();

private:
    template <class T>
    static T* Register(std::unique_ptr<T> signal) {
        T* raw = signal.get();
        All().push_back(std::move(signal));
        return raw;
    }
    static std::vector<std::unique_ptr<SignalBase>>& All();
};

}  // namespace engine
