#pragma once
#include <stdexcept>

#include "engine/scene/Scene.h"
#include "engine/storage/PrefStore.h"
#include "game/framework/PlayerData.h"
#include "game/data/PlayerDataInstaller.h"
#include "game/framework/Bootstrap.h"
#include "support/HeadlessApp.h"
#include "support/TestContent.h"

namespace testing_support {

// The game scene itself (build index 0, as `ostrel --headless` starts it),
// over the test content and the preference store the test hands in, the way
// the game's main wires a real run.
struct GameSceneRun {
    TestContent content;
    engine::PrefStore* previousStore = engine::PrefStore::Current();
    HeadlessApp host;
    engine::Scene& scene = host.Scene();

    explicit GameSceneRun(engine::PrefStore& store) { engine::PrefStore::SetCurrent(&store); }
    ~GameSceneRun() { engine::PrefStore::SetCurrent(previousStore); }

    // Start-up, then the menu's first frame walks into gameplay.
    void Start() {
        scene.Build(0);
        host.Step(2);
    }
    // The game's full restart: saves, reloads, and the new scene starts.
    void Restart() {
        Ostrel::Bootstrap::GameRestart(0);
        host.Step(3);
    }
    // The record the scene's installer loaded; throws when the scene has none.
    Ostrel::PlayerData& Player() const {
        auto* installer = scene.FindFirst<Ostrel::PlayerDataInstaller>();
        if (!installer || !installer->data) throw std::logic_error("The game scene has no loaded player record");
        return *installer->data;
    }
    template <class T>
    T* Asset(const char* id) const {
        return content.Get<T>(id);
    }
};

}  // namespace testing_support
