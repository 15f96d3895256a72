#pragma once
#include <fstream>
#include <sstream>
#include <string>

#include "engine/assets/Assets.h"
#include "game/app/GameModule.h"

namespace testing_support {

// The shared test content set (tests/content).
inline std::string TestContentRoot() { return std::string(OSTREL_SOURCE_DIR) + "/tests/content"; }

// The test content, loaded once per test binary and kept for its whole run:
// like the game's own registry it outlives every scene (Bootstrap's injection
// list keeps pointing at the configuration asset across scene loads).
inline engine::Assets& TestAssets() {
    static engine::Assets* assets = [] {
        Ostrel::RegisterGame();
        auto* a = new engine::Assets(TestContentRoot());
        a->LoadContent();
        // The game scene's layout is the game's own, not a copy that could drift.
        std::string layout = std::string(OSTREL_SOURCE_DIR) + "/content/scenes/game.json";
        std::ifstream in(layout);
        std::stringstream text;
        text << in.rdbuf();
        a->AddText("scenes/game", text.str(), layout);
        a->Resolve();
        return a;
    }();
    return *assets;
}

// Makes the test content the current registry while alive.
struct TestContent {
    TestContent() : previous(engine::Assets::Current()) { engine::Assets::SetCurrent(&assets); }
    ~TestContent() { engine::Assets::SetCurrent(previous); }
    template <class T>
    T* Get(const char* id) const {
        return assets.Find<T>(id);
    }
    engine::Assets& assets = TestAssets();
    engine::Assets* previous;
};

}  // namespace testing_support
