/*
 * Owns the list behind the bus: Signals::Get adds a signal on the first request for its type, and
 * clearing and counting walk that list.
 */
#include "engine/signals/Signals.h"

namespace engine {

// Built on first use, so a signal requested during static initialization already finds the list.
std::vector<std::unique_ptr<SignalBase>>& Signals::All() {
    static std::vector<std::unique_ptr<SignalBase>> all;
    return all;
}

void Signals::ClearAll() {
    for (auto& signal : All()) signal->RemoveAllListeners();
}

size_t Signals::ListenerCount() {
    size_t count = 0;
    for (auto& signal : All()) count += signal->ListenerCount();
    return count;
}

}  // namespace engine
