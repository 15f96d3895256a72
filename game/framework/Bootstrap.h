#pragma once
#include <memory>
#include <typeindex>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/framework/EGamestate.h"
#include "game/framework/GameState.h"
#include "game/framework/SystemTable.h"

namespace Ostrel {

class GameConfig;

// The entry component of the game scene and the framework's process-wide
// registry: current and last state, every state, the system class table, the
// four framework events. It builds nothing itself: installers subscribe to its
// events in their start steps (orders 10 and 100) and its own start step
// (order 500) fires them: pre-start (injection), then start (first states).
// Each frame and physics step it forwards to the current state.
//
// Process-wide members outlive scene reloads; the events are emptied when a
// new Bootstrap is created, so listeners left from an earlier scene go.
class Bootstrap : public engine::Component {
public:
    // The configuration asset; injected into every system's `config`.
    GameConfig* config = nullptr;

    static inline EGamestate lastState{};
    // Written only by the state installer.
    static inline std::shared_ptr<GameState> currentState;
    static inline std::vector<std::shared_ptr<GameState>> gameStates;
    static inline SystemTable systems;
    // Injected into every system before the first state activates. Made once
    // per process and never cleared: each scene load appends its player
    // record, the configuration and a new run record behind the earlier ones
    // (a field takes the last object it accepts, so systems see the newest).
    static inline std::vector<std::shared_ptr<engine::Reflected>> itemsToInject;

    static inline engine::Event<> OnSaveEvent;
    static inline engine::Event<> OnGameStartEvent;
    static inline engine::Event<> OnGamePreStartEvent;
    static inline engine::Event<EGamestate> OnStateChangedEvent;
    // Raised with every state change after OnStateChangedEvent. Its listeners
    // live as long as the process (the sounds), so a new scene keeps them.
    static inline engine::Event<EGamestate> OnStateChangeSeen;

    int ExecutionOrder() const override { return 500; }
    void Fields(engine::FieldVisitor& v);
    void OnCreate() override;
    void OnStart() override;
    void OnFrame() override;
    void OnPhysicsStep() override;

    // lastState = the current state, then OnStateChangedEvent(type); the
    // installer switches before this returns (or refuses and stays).
    static void ChangeGameState(EGamestate type);
    // Throws before the state installer has started.
    static EGamestate GetCurrentGamestate();
    static EGamestate GetLastGamestate() { return lastState; }
    static void SaveGame() { OnSaveEvent.Raise(); }
    // Disposes every state, saves, clears the signal bus and the pools, then
    // reloads the scene (at the end of the frame).
    static void GameRestart(int sceneIndex);
    // The registered system of exactly class T; throws when there is none.
    template <class T>
    static T* GetSystem() {
        return static_cast<T*>(systems.Get(std::type_index(typeid(T))));
    }
};

}  // namespace Ostrel
