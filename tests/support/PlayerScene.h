#pragma once
#include <string>

#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Scene.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/storage/PrefStore.h"
#include "game/app/GameModule.h"
#include "game/framework/GameConfig.h"
#include "game/framework/PlayerData.h"
#include "game/data/PlayerDataInstaller.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/GameStateSetuper.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/shared/VibrationsSystem.h"
#include "game/shared/ResetSystem.h"
#include "support/HeadlessApp.h"
#include "support/TestContent.h"

namespace testing_support {

// The game's framework with the player record, over the test content and a
// preference store of the test's choosing (a memory one by default):
//
//   Framework   GameStateInstaller, PlayerDataInstaller, InjectionsInstaller, Bootstrap
//   Gameplay    (first state) VibrationsSystem, ResetSystem      -> Defeated
//   Defeated                                                     -> Gameplay
//   Cameras     "Follow" (virtual camera, on), "Map" (virtual camera, off)
//
// Put text into the store before Start() to play a stored game.
struct PlayerScene {
    static constexpr int kScene = 61;

    HeadlessApp host;
    engine::Scene& scene = host.Scene();
    TestContent content;
    engine::Assets& assets = content.assets;
    engine::MemoryPrefStore memoryStore;
    engine::PrefStore* previousStore = engine::PrefStore::Current();

    explicit PlayerScene(engine::PrefStore* store = nullptr) {
        engine::PrefStore::SetCurrent(store ? store : &memoryStore);
        engine::Scene::RegisterBuilder(kScene, Build);
    }
    ~PlayerScene() {
        engine::PrefStore::SetCurrent(previousStore);
    }

    static void Build(engine::Scene& scene) {
        using namespace Ostrel;
        engine::Node* fw = scene.CreateNode("Framework");
        GameStateInstaller* states = fw->AddComponent<GameStateInstaller>();
        states->firstGameState = EGamestate::Gameplay;
        fw->AddComponent<PlayerDataInstaller>();
        fw->AddComponent<InjectionsInstaller>();
        fw->AddComponent<Bootstrap>()->config = engine::Assets::Current()->Find<GameConfig>("config/game");

        engine::Node* play = scene.CreateNode("Gameplay");
        auto* setup = play->AddComponent<GameStateSetuper>();
        setup->type = EGamestate::Gameplay;
        setup->allowedTransitions = {EGamestate::Defeated};
        scene.CreateNode("VibrationsSystem", play)->AddComponent<VibrationsSystem>();
        scene.CreateNode("ResetSystem", play)->AddComponent<ResetSystem>();
        engine::Node* defeated = scene.CreateNode("Defeated");
        auto* defeatedSetup = defeated->AddComponent<GameStateSetuper>();
        defeatedSetup->type = EGamestate::Defeated;
        defeatedSetup->allowedTransitions = {EGamestate::Gameplay};

        engine::Node* cameras = scene.CreateNode("Cameras");
        scene.CreateNode("Follow", cameras)->AddComponent<engine::VirtualCamera>();
        scene.CreateNode("Map", cameras)->AddComponent<engine::VirtualCamera>()->SetEnabled(false);
    }

    // Builds the scene and runs its first frame (start steps, first state).
    void Start() {
        scene.Build(kScene);
        host.Step();
    }
    // Saves, reloads the scene and runs its first frame.
    void Restart() {
        Ostrel::Bootstrap::GameRestart(kScene);
        host.Step(2);
    }

    // Reloads the scene without saving first (the stored text stays as it is).
    void Reload() {
        scene.LoadScene(kScene);
        host.Step(2);
    }

    engine::PrefStore& Store() const { return *engine::PrefStore::Current(); }
    Ostrel::PlayerData& Player() const { return *scene.FindFirst<Ostrel::PlayerDataInstaller>()->data; }
    template <class T>
    T* Asset(const char* id) const {
        return assets.Find<T>(id);
    }
    engine::VirtualCamera* Camera(const char* name) const {
        return scene.FindNode("Cameras")->Find(name)->GetComponent<engine::VirtualCamera>();
    }
};

}  // namespace testing_support
