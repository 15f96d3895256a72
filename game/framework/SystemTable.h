#pragma once
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"

namespace Ostrel {

// The registered systems by run-time class, in registration order. Each class
// appears at most once.
class SystemTable {
public:
    // Throws when a system of the same class is already registered, or when
    // the system also takes one of the engine's per-frame hooks (Refusal).
    void Add(GameSystem* system);
    // Why a system may not be registered beside others already there, or "".
    // A system that overrides OnFrame, OnLateFrame or OnPhysicsStep would run
    // in every state: the state calls it, through IUpdating and IFixedUpdating.
    static std::string EngineHookRefusal(const GameSystem& system);
    // The system of exactly this class; throws when there is none (or it is gone).
    GameSystem* Get(std::type_index cls) const;
    bool Has(std::type_index cls) const;
    // Every registered system still alive, in registration order.
    std::vector<GameSystem*> Values() const;
    size_t Size() const { return entries.size(); }
    void Clear() { entries.clear(); }

private:
    std::vector<std::pair<std::type_index, engine::Ref<GameSystem>>> entries;
};

}  // namespace Ostrel
