#pragma once
#include <span>
#include <vector>

#include "engine/scene/Component.h"
#include "game/framework/EGamestate.h"
#include "game/framework/GameSystem.h"

namespace Ostrel {

// A system of a state reached through one capability. The capability is found
// once, when the state is built; `call` is used only while `system` is alive,
// so a system whose node was destroyed is skipped, never called.
template <class Capability>
struct SystemSlot {
    engine::Ref<GameSystem> system;
    Capability* call = nullptr;
    // The capability of a living system, or nullptr.
    Capability* Get() const { return system ? call : nullptr; }
};

// One state of the game: the systems of one state setup split once by
// capability, the states that run together with it (its substates, itself
// among them) and the extra screens it opens. Built only by the state
// installer (or a test); the capability lists are fixed at construction, so
// a frame is plain array walks that allocate nothing.
class GameState {
public:
    // `routineOwner` carries the one-frame wait of activation; the wait dies
    // with it (the installer passes itself). Without one the update lists are
    // restored at once.
    GameState(EGamestate type, bool isRestarting, std::vector<EGamestate> additionalScreens,
              std::vector<GameSystem*> systems, engine::Component* routineOwner = nullptr);
    GameState(const GameState&) = delete;
    GameState& operator=(const GameState&) = delete;

    EGamestate Type() const { return type; }
    bool IsRestarting() const { return isRestarting; }
    bool IsInited() const { return isInited; }
    // In child order, with or without capabilities.
    const std::vector<engine::Ref<GameSystem>>& Systems() const { return systems; }
    const std::vector<SystemSlot<IIniting>>& InitingSystem() const { return initingSystem; }
    const std::vector<SystemSlot<IDisposing>>& DisposingSystem() const { return disposingSystem; }
    // The lists in force: empty until the first activation has settled.
    std::span<const SystemSlot<IUpdating>> UpdateSystems() const;
    std::span<const SystemSlot<IFixedUpdating>> FixedUpdateSystems() const;
    const std::vector<GameState*>& StatesIncludingSubstates() const { return statesIncludingSubstates; }
    const std::vector<EGamestate>& AdditionalScreens() const { return additionalScreens; }

    // Splits Systems by capability, keeping order.
    void Setup();
    // StatesIncludingSubstates = before + current + after.
    void ContactStates(const std::vector<GameState*>& before, const std::vector<GameState*>& after);

    // For each state of StatesIncludingSubstates in order: its screens, its
    // update lists emptied (restored when routines next resume), its OnInit.
    void Activate();
    // ignoreCheck (game restart only): OnDispose of this state's own disposing
    // systems, no flags touched. Otherwise every restarting, initialised state
    // of StatesIncludingSubstates disposes and becomes uninitialised.
    void Deactivate(bool ignoreCheck);
    // Every walk skips a system that is gone.
    void RunUpdate();
    void RunFixedUpdate();

private:
    void HandleScreens(GameState* s);
    void PrepareUpdatingSystems(GameState* s);
    void HandleInit(GameState* s);
    void RestoreLists();

    EGamestate type;
    bool isRestarting;
    bool isInited = false;
    std::vector<engine::Ref<GameSystem>> systems;
    std::vector<SystemSlot<IIniting>> initingSystem;
    std::vector<SystemSlot<IDisposing>> disposingSystem;
    std::vector<SystemSlot<IUpdating>> setupedUpdateSystems;
    std::vector<SystemSlot<IFixedUpdating>> setupedFixedUpdateSystem;
    // Point at an empty list or at the setuped lists; a walk keeps the list it
    // started with even if an activation swaps them mid-walk.
    const std::vector<SystemSlot<IUpdating>>* updateSystems = nullptr;
    const std::vector<SystemSlot<IFixedUpdating>>* fixedUpdateSystems = nullptr;
    std::vector<GameState*> statesIncludingSubstates;
    std::vector<EGamestate> additionalScreens;
    engine::Ref<engine::Component> routineOwner;
};

}  // namespace Ostrel
