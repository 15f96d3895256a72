/*
 * Turns the scene's state setups into a working state machine and drives it from Bootstrap's
 * events. OnStart builds the machine and then subscribes; the start event activates the first
 * state and walks the rest of the order, and later change events go through ChangeGameState. The
 * machine owns the states through shared pointers, while Bootstrap holds published copies that
 * must be kept in step with it. OnDestroy withdraws those copies.
 */
#include "game/framework/GameStateInstaller.h"

#include <stdexcept>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/framework/Bootstrap.h"

namespace Ostrel {

void GameStateInstaller::OnStart() {
    // Installation comes before the subscriptions because both handlers dereference the machine's
    // current state, which does not exist until then.
    InstallGameStates(fsm, statesOrder);
    startSubscription = Bootstrap::OnGameStartEvent.Subscribe([this] { ActivateStates(); });
    changeSubscription = Bootstrap::OnStateChangedEvent.Subscribe([this](EGamestate type) { ChangeGameState(type); });
}

void GameStateInstaller::OnDestroy() {
    // The states hold this scene's systems: let no one reach them after it goes.
    for (auto& state : fsm.GetAllStates())
        if (Bootstrap::currentState == state) {
            // Reached only if the published state belongs to this machine, so states published by
            // another installer are left alone.
            Bootstrap::currentState.reset();
            Bootstrap::gameStates.clear();
            Bootstrap::systems.Clear();
            break;
        }
}

void GameStateInstaller::InstallGameStates(GameStateMachine& machine, std::vector<EGamestate>& order) {
    // Also guarantees that order.front() below has an element.
    if (useArray && gameStatesOrder.empty())
        throw std::logic_error("GameStateInstaller uses a start-up order, but gameStatesOrder is empty");
    order = useArray ? gameStatesOrder : std::vector<EGamestate>{firstGameState};
    machine = GameStateMachine(this);

    std::vector<GameStateSetuper*> setups;
    if (getFromScene) {
        setups = GetScene().FindAll<GameStateSetuper>();
    } else {
        for (auto& ref : gameStateSetupers)
            if (ref) setups.push_back(ref.Get());
    }

    // Filled locally and published at the end, so a setup that throws midway leaves Bootstrap's
    // table as it was.
    SystemTable table;
    for (GameStateSetuper* setup : setups) {
        std::vector<GameSystem*> list;
        for (engine::Node* child : setup->GetNode()->Children()) {
            // A system on an inactive child joins neither the state nor the table.
            if (!child->ActiveSelf()) continue;
            GameSystem* system = child->GetComponent<GameSystem>();
            if (!system) continue;
            table.Add(system);
            list.push_back(system);
        }
        std::vector<EGamestate> screens =
            setup->UseAdditionalScreens() ? setup->AdditionalScreens() : std::vector<EGamestate>{};
        auto state = std::make_shared<GameState>(setup->Type(), setup->IsRestarting(), std::move(screens),
                                                 std::move(list), this);
        machine.AddState(setup->Type(), std::move(state), setup->AllowedTransitions());
    }

    auto lookup = [&](EGamestate key, GameStateSetuper* owner) {
        try {
            return machine.GetState(key).get();
        } catch (const std::out_of_range&) {
            throw std::logic_error(engine::Format("State setup \"{0}\" ({1}) names substate {2}, which has no setup",
                                                  owner->GetNode()->Name(), owner->Type(), key));
        }
    };
    // A second pass, because a setup may name a substate whose own setup comes later in the list.
    for (GameStateSetuper* setup : setups) {
        if (!setup->UseAdditionalStates()) continue;
        GameState* state = machine.GetState(setup->Type()).get();
        std::vector<GameState*> before, after;
        for (EGamestate key : setup->AdditionalStatesInTheBegining()) before.push_back(lookup(key, setup));
        for (EGamestate key : setup->AdditionalStatesInTheEnd()) after.push_back(lookup(key, setup));
        state->ContactStates(before, after);
    }

    // Throws if the first key has no setup, before anything is published.
    machine.SetState(order.front());
    Bootstrap::gameStates = machine.GetAllStates();
    Bootstrap::systems = std::move(table);
    Bootstrap::currentState = machine.State();
}

void GameStateInstaller::ActivateStates() {
    std::shared_ptr<GameState> first = fsm.State();
    engine::CatchFault("state activation", this, [&] { first->Activate(); });
    // Index 0 is already active. With the order {Loading, Menu}, this makes one change, to Menu,
    // which Loading must list among its transitions: an empty list allows none.
    for (size_t i = 1; i < statesOrder.size(); ++i) ChangeGameState(statesOrder[i]);
}

void GameStateInstaller::ChangeGameState(EGamestate type) {
    // Runs before the transition check, so even a refused change disposes a restarting state, and
    // the activation below initialises it again.
    fsm.State()->Deactivate(false);
    // A change the table allows into a state without a setup fails after its
    // log line: the machine keeps its state, activated again as after a refusal.
    engine::CatchFault("state change", this, [&] { fsm.ChangeState(type); });
    // Hold the state: a change requested from one of its OnInit moves the machine on.
    std::shared_ptr<GameState> state = fsm.State();
    engine::CatchFault("state activation", this, [&] { state->Activate(); });
    // Reads the machine again instead of using the held state: if an OnInit requested a further
    // change, publishing the held one would undo it.
    Bootstrap::currentState = fsm.State();
}

}  // namespace Ostrel
