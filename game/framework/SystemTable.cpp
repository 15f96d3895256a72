/*
 * Stores registered systems as pairs of run-time class and reference in one flat list, scanned
 * from the front, so registration order is also the order Values returns. Add refuses a duplicate
 * class or an engine per-frame hook before it touches the list, so a throw leaves the table
 * unchanged. Get and Values pass over entries whose system has been destroyed, but Has compares
 * classes alone: a class stays taken until Clear.
 */
#include "game/framework/SystemTable.h"

#include <stdexcept>
#include <string>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"

namespace Ostrel {

std::string SystemTable::EngineHookRefusal(const GameSystem& system) {
    const char* hook = nullptr;
    // The first match names the hook: a system overriding both OnFrame and OnPhysicsStep is
    // reported for OnFrame.
    if (system.Hooks() & engine::HookFrame) hook = "OnFrame";
    else if (system.Hooks() & engine::HookLateFrame) hook = "OnLateFrame";
    else if (system.Hooks() & engine::HookPhysicsStep) hook = "OnPhysicsStep";
    if (!hook) return {};
    return engine::Format("system {0} overrides the engine's {1}, which would run in every state; a system runs "
                          "only through its state: implement IUpdating (OnUpdate) or IFixedUpdating (OnFixedUpdate)",
                          engine::ComponentRegistry::NameOf(system), hook);
}

void SystemTable::Add(GameSystem* system) {
    // Dereferencing gives the run-time class, so a derived system passed as GameSystem* gets its
    // own key.
    std::type_index cls(typeid(*system));
    if (Has(cls))
        throw std::logic_error("A second system of class " + engine::ComponentRegistry::NameOf(*system) +
                               " was found under the state setups; each system class may appear once");
    if (std::string refusal = EngineHookRefusal(*system); !refusal.empty()) throw std::logic_error(refusal);
    entries.emplace_back(cls, engine::Ref<GameSystem>(system));
}

bool SystemTable::Has(std::type_index cls) const {
    for (auto& [c, ref] : entries)
        if (c == cls) return true;
    return false;
}

GameSystem* SystemTable::Get(std::type_index cls) const {
    for (auto& [c, ref] : entries)
        if (c == cls && ref) return ref.Get();
    throw std::out_of_range(std::string("No system of class ") + cls.name() + " is registered");
}

std::vector<GameSystem*> SystemTable::Values() const {
    std::vector<GameSystem*> out;
    for (auto& [c, ref] : entries)
        if (ref) out.push_back(ref.Get());
    return out;
}

}  // namespace Ostrel
