#pragma once
#include <memory>
#include <vector>

#include "engine/core/Event.h"
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "game/framework/EGamestate.h"
#include "game/framework/FSMProcessor.h"
#include "game/framework/GameState.h"
#include "game/framework/GameStateSetuper.h"

namespace Ostrel {

using GameStateMachine = FSMProcessor<EGamestate, std::shared_ptr<GameState>>;

// Builds the state machine from the state setups in its start step (order
// 10), registers every system with Bootstrap, and then carries out every
// state change Bootstrap requests.
class GameStateInstaller : public engine::Component {
public:
    // Start from gameStatesOrder instead of the single firstGameState.
    bool useArray = false;
    // Collect every active setup of the scene instead of gameStateSetupers.
    bool getFromScene = true;
    std::vector<EGamestate> gameStatesOrder;
    EGamestate firstGameState = EGamestate::Menu;
    std::vector<engine::Ref<GameStateSetuper>> gameStateSetupers;

    void Fields(engine::FieldVisitor& v) {
        v.Field("useArray", useArray);
        v.Field("getFromScene", getFromScene);
        v.Field("gameStatesOrder", gameStatesOrder);
        v.Field("firstGameState", firstGameState);
        v.Field("gameStateSetupers", gameStateSetupers);
    }
    int ExecutionOrder() const override { return 10; }
    void OnStart() override;
    void OnDestroy() override;

    // Fills a new machine from the setups and publishes its states and systems
    // on Bootstrap. Throws on a duplicate state key or system class, a
    // substate without a setup, or useArray with an empty order.
    void InstallGameStates(GameStateMachine& machine, std::vector<EGamestate>& order);
    // Activates the first state, then switches to the rest of the start-up
    // order directly (Bootstrap's lastState and event are bypassed).
    void ActivateStates();
    // Deactivate the current state, change the machine, activate the state
    // then current, publish it as Bootstrap's current state. A change or an
    // activation that fails is logged with this installer and ends there; the
    // machine keeps the state it had.
    void ChangeGameState(EGamestate type);

    const GameStateMachine& Machine() const { return fsm; }
    const std::vector<EGamestate>& StatesOrder() const { return statesOrder; }

private:
    GameStateMachine fsm;
    std::vector<EGamestate> statesOrder;
    engine::Subscription startSubscription;
    engine::Subscription changeSubscription;
};

}  // namespace Ostrel
