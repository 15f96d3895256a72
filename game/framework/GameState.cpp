/*
 * Runs a game state together with its substates by walking one ordered list of states.
 * Construction sorts the systems into capability lists, and ContactStates then places substates
 * around the state itself. Activate opens screens, empties the update lists and initialises
 * systems; RunUpdate and RunFixedUpdate then walk whatever lists are in force, and Deactivate
 * disposes what has to start afresh. The isInited flag links activation to deactivation, deciding
 * whether OnInit or OnDispose is due.
 */
#include "game/framework/GameState.h"

#include "engine/routines/Routine.h"
#include "game/framework/UIManager.h"

namespace Ostrel {
namespace {

// Stand in for the real lists while an activation settles, so walks run zero steps. They have
// static storage, so a state's pointer to them stays valid.
const std::vector<SystemSlot<IUpdating>> kNoUpdates;
const std::vector<SystemSlot<IFixedUpdating>> kNoFixedUpdates;

template <class Capability>
void AddIfCapable(std::vector<SystemSlot<Capability>>& list, GameSystem* system) {
    // Called once per capability, so a system that both initialises and updates lands in two
    // lists, and one with no capability lands in none.
    if (auto* c = dynamic_cast<Capability*>(system)) list.push_back({engine::Ref<GameSystem>(system), c});
}

engine::Routine RestoreAfterYield(GameState* state, void (*restore)(GameState*)) {
    co_await engine::Yield();
    // The state is held by a plain pointer across the wait, so it has to outlive the routine.
    restore(state);
}

}  // namespace

GameState::GameState(EGamestate type, bool isRestarting, std::vector<EGamestate> additionalScreens,
                     std::vector<GameSystem*> systemComponents, engine::Component* owner)
    : type(type), isRestarting(isRestarting), additionalScreens(std::move(additionalScreens)), routineOwner(owner) {
    systems.reserve(systemComponents.size());
    for (GameSystem* s : systemComponents) systems.emplace_back(s);
    // The state lists itself from the start, so the walks need no special case for a state without
    // substates.
    statesIncludingSubstates.push_back(this);
    Setup();
}

void GameState::Setup() {
    initingSystem.clear();
    disposingSystem.clear();
    setupedUpdateSystems.clear();
    setupedFixedUpdateSystem.clear();
    for (const engine::Ref<GameSystem>& ref : systems) {
        GameSystem* s = ref.Get();
        if (!s) continue;
        AddIfCapable(initingSystem, s);
        AddIfCapable(disposingSystem, s);
        AddIfCapable(setupedUpdateSystems, s);
        AddIfCapable(setupedFixedUpdateSystem, s);
    }
}

std::span<const SystemSlot<IUpdating>> GameState::UpdateSystems() const {
    if (!updateSystems) return {};
    return *updateSystems;
}

std::span<const SystemSlot<IFixedUpdating>> GameState::FixedUpdateSystems() const {
    if (!fixedUpdateSystems) return {};
    return *fixedUpdateSystems;
}

void GameState::ContactStates(const std::vector<GameState*>& before, const std::vector<GameState*>& after) {
    // With before {A} and after {B} the list becomes {A, this, B}, which is also the order of
    // activation and updates. Only the given states join; their own substates are not pulled in.
    std::vector<GameState*> joined;
    joined.reserve(before.size() + statesIncludingSubstates.size() + after.size());
    joined.insert(joined.end(), before.begin(), before.end());
    joined.insert(joined.end(), statesIncludingSubstates.begin(), statesIncludingSubstates.end());
    joined.insert(joined.end(), after.begin(), after.end());
    statesIncludingSubstates = std::move(joined);
}

void GameState::Activate() {
    // By index: a change requested from an OnInit re-enters the machine, but
    // never edits this list.
    for (size_t i = 0; i < statesIncludingSubstates.size(); ++i) {
        GameState* s = statesIncludingSubstates[i];
        HandleScreens(s);
        PrepareUpdatingSystems(s);
        HandleInit(s);
    }
}

void GameState::HandleScreens(GameState* s) {
    // A substate never opens the screen of its own type, only its additional ones.
    if (s == this) UIManager::OpenScreen(s->type);
    for (size_t i = 0; i < s->additionalScreens.size(); ++i) UIManager::OpenScreenAdditionaly(s->additionalScreens[i]);
}

void GameState::PrepareUpdatingSystems(GameState* s) {
    // Emptied before HandleInit runs. With an owner, the lists return only after the yield;
    // without one, they are back before OnInit.
    s->updateSystems = &kNoUpdates;
    s->fixedUpdateSystems = &kNoFixedUpdates;
    if (engine::Component* owner = routineOwner.Get())
        engine::StartRoutine(owner, RestoreAfterYield(s, [](GameState* st) { st->RestoreLists(); }));
    else
        s->RestoreLists();
}

void GameState::RestoreLists() {
    fixedUpdateSystems = &setupedFixedUpdateSystem;
    updateSystems = &setupedUpdateSystems;
}

void GameState::HandleInit(GameState* s) {
    // A restarting state initialises on every activation, any other state only until its first
    // success.
    if (!s->isRestarting && s->isInited) return;
    for (size_t i = 0; i < s->initingSystem.size(); ++i)
        if (IIniting* system = s->initingSystem[i].Get()) system->OnInit();
    // Set after the loop, so an OnInit that throws leaves the state uninitialised and the next
    // activation runs the whole list again.
    s->isInited = true;
}

void GameState::Deactivate(bool ignoreCheck) {
    if (ignoreCheck) {
        for (size_t i = 0; i < disposingSystem.size(); ++i)
            if (IDisposing* system = disposingSystem[i].Get()) system->OnDispose();
        return;
    }
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        GameState* s = statesIncludingSubstates[k];
        // A state that does not restart keeps its systems initialised when it is left.
        if (!(s->isRestarting && s->isInited)) continue;
        for (size_t i = 0; i < s->disposingSystem.size(); ++i)
            if (IDisposing* system = s->disposingSystem[i].Get()) system->OnDispose();
        // Keeps a second Deactivate from disposing the same systems again before the next
        // activation.
        s->isInited = false;
    }
}

void GameState::RunUpdate() {
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        const std::vector<SystemSlot<IUpdating>>* list = statesIncludingSubstates[k]->updateSystems;
        // Null until this state is first activated, on its own or as a substate.
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i)
            if (IUpdating* system = (*list)[i].Get()) system->OnUpdate();
    }
}

void GameState::RunFixedUpdate() {
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        const std::vector<SystemSlot<IFixedUpdating>>* list = statesIncludingSubstates[k]->fixedUpdateSystems;
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i)
            if (IFixedUpdating* system = (*list)[i].Get()) system->OnFixedUpdate();
    }
}

}  // namespace Ostrel
