/*
 * Queues the objects to inject, raises the start events and passes frames and physics steps to the
 * current state, which may still be null. OnCreate has to run before new listeners subscribe, or
 * their subscriptions would be cleared with the old ones.
 */
#include "game/framework/Bootstrap.h"

#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/signals/Signals.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameData.h"
#include "game/framework/PoolingSystem.h"

namespace Ostrel {
void Bootstrap::OnCreate() {
    OnSaveEvent.Clear();
    OnGameStartEvent.Clear();
    OnGamePreStartEvent.Clear();
    OnStateChangedEvent.Clear();
}

void Bootstrap::Fields(engine::FieldVisitor& v) { v.Field("config", config); }

void Bootstrap::OnStart() {
    // The asset belongs to the content registry, which outlives every scene.
    if (config) itemsToInject.push_back(std::shared_ptr<engine::Reflected>(std::shared_ptr<void>(), config));
    itemsToInject.push_back(std::make_shared<GameData>());
    OnGamePreStartEvent.Raise();
    OnGameStartEvent.Raise();
}

void Bootstrap::OnFrame() {
    if (GameState* state = currentState.get()) state->RunUpdate();
}

void Bootstrap::OnPhysicsStep() {
    if (GameState* state = currentState.get()) state->RunFixedUpdate();
}

void Bootstrap::ChangeGameState(EGamestate type) {
    // Read before the events are raised, as a listener switches currentState. With no state yet
    // this throws and nothing is raised.
    lastState = GetCurrentGamestate();
    OnStateChangedEvent.Raise(type);
    OnStateChangeSeen.Raise(type);
}

EGamestate Bootstrap::GetCurrentGamestate() {
    if (!currentState) throw std::logic_error("There is no current game state yet (the state installer has not started)");
    return currentState->Type();
}

void Bootstrap::GameRestart(int sceneIndex) {
    // A copy, so the loop holds even if Deactivate changes gameStates, and each state stays alive
    // until this function ends.
    std::vector<std::shared_ptr<GameState>> states = gameStates;
    for (auto& state : states) state->Deactivate(true);
    SaveGame();
    engine::Signals::ClearAll();
    PoolingSystem::Clear();
    if (engine::Scene* scene = engine::Scene::Current()) scene->LoadScene(sceneIndex);
}

}  // namespace Ostrel
