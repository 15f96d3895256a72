#include "game/framework/GameState.h"

#include "engine/routines/Routine.h"
#include "game/framework/UIManager.h"

namespace Ostrel {
namespace {

const std::vector<IUpdating*> kNoUpdates;
const std::vector<IFixedUpdating*> kNoFixedUpdates;

engine::Routine RestoreAfterYield(GameState* state, void (*restore)(GameState*)) {
    co_await engine::Yield();
    restore(state);
}

}  // namespace

GameState::GameState(EGamestate type, bool isRestarting, std::vector<EGamestate> additionalScreens,
                     std::vector<GameSystem*> systemComponents, engine::Component* owner)
    : type(type), isRestarting(isRestarting), additionalScreens(std::move(additionalScreens)), routineOwner(owner) {
    systems.reserve(systemComponents.size());
    for (GameSystem* s : systemComponents) systems.push_back(s ? dynamic_cast<IGameSystem*>(s) : nullptr);
    statesIncludingSubstates.push_back(this);
    Setup();
}

void GameState::Setup() {
    initingSystem.clear();
    disposingSystem.clear();
    setupedUpdateSystems.clear();
    setupedFixedUpdateSystem.clear();
    for (IGameSystem* s : systems) {
        if (!s) continue;
        if (auto* i = dynamic_cast<IIniting*>(s)) initingSystem.push_back(i);
        if (auto* d = dynamic_cast<IDisposing*>(s)) disposingSystem.push_back(d);
        if (auto* u = dynamic_cast<IUpdating*>(s)) setupedUpdateSystems.push_back(u);
        if (auto* f = dynamic_cast<IFixedUpdating*>(s)) setupedFixedUpdateSystem.push_back(f);
    }
}

std::span<IUpdating* const> GameState::UpdateSystems() const {
    return updateSystems ? std::span<IUpdating* const>(*updateSystems) : std::span<IUpdating* const>();
}

std::span<IFixedUpdating* const> GameState::FixedUpdateSystems() const {
    return fixedUpdateSystems ? std::span<IFixedUpdating* const>(*fixedUpdateSystems)
                              : std::span<IFixedUpdating* const>();
}

void GameState::ContactStates(const std::vector<GameState*>& before, const std::vector<GameState*>& after) {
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
    if (s == this) UIManager::OpenScreen(s->type);
    for (size_t i = 0; i < s->additionalScreens.size(); ++i) UIManager::OpenScreenAdditionaly(s->additionalScreens[i]);
}

void GameState::PrepareUpdatingSystems(GameState* s) {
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
    if (!s->isRestarting && s->isInited) return;
    for (size_t i = 0; i < s->initingSystem.size(); ++i) s->initingSystem[i]->OnInit();
    s->isInited = true;
}

void GameState::Deactivate(bool ignoreCheck) {
    if (ignoreCheck) {
        for (size_t i = 0; i < disposingSystem.size(); ++i) disposingSystem[i]->OnDispose();
        return;
    }
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        GameState* s = statesIncludingSubstates[k];
        if (!(s->isRestarting && s->isInited)) continue;
        for (size_t i = 0; i < s->disposingSystem.size(); ++i) s->disposingSystem[i]->OnDispose();
        s->isInited = false;
    }
}

void GameState::RunUpdate() {
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        const std::vector<IUpdating*>* list = statesIncludingSubstates[k]->updateSystems;
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->OnUpdate();
    }
}

void GameState::RunFixedUpdate() {
    for (size_t k = 0; k < statesIncludingSubstates.size(); ++k) {
        const std::vector<IFixedUpdating*>* list = statesIncludingSubstates[k]->fixedUpdateSystems;
        if (!list) continue;
        for (size_t i = 0; i < list->size(); ++i) (*list)[i]->OnFixedUpdate();
    }
}

}  // namespace Ostrel
