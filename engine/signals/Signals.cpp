#include "engine/signals/Signals.h"

namespace engine {

std::vector<std::unique_ptr<SignalBase>>& Signals::All() {
    static std::vector<std::unique_ptr<SignalBase>> all;
    return all;
}

void Signals::ClearAll() {
    for (auto& signal : All()) signal->RemoveAllListeners();
}

}  // namespace engine
