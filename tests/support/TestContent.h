#pragma once
#include <filesystem>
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
        // The game scene's layout is the game's own, not a copy that could
        // drift, and so are the screens' look, templates and fade it names.
        const std::string content = std::string(OSTREL_SOURCE_DIR) + "/content/";
        auto add = [&](const std::string& id) {
            std::string path = content + id + ".json";
            std::ifstream in(path);
            std::stringstream text;
            text << in.rdbuf();
            a->AddText(id, text.str(), path);
        };
        add("scenes/game");
        for (const char* folder : {"ui", "templates/ui", "animation", "templates/map", "images/map", "charts", "meshes/scenery", "materials/scenery"})
            for (const auto& entry : std::filesystem::recursive_directory_iterator(content + folder)) {
                if (entry.path().extension() != ".json") continue;
                std::string id = std::filesystem::relative(entry.path(), content).replace_extension().generic_string();
                add(id);
            }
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
