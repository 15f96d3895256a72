#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/animation/AnimationSystem.h"
#include "engine/assets/Assets.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/Bootstrap.h"
#include "support/GameContent.h"
#include "support/GameModules.h"
#include "support/HeadlessApp.h"

namespace map_test {

// The whole game as `ostrel --headless` runs it, over the game's own content,
// saving to prefs.json in a folder of the test's own: renderer (null
// backend, so creature pictures are still rendered), input, UI with its
// world taps, tweens, animation, cameras and physics.
struct MapRun {
    std::filesystem::path dir;
    engine::Assets& assets = testing_support::GameContent();
    engine::PrefStore* previousPrefs = engine::PrefStore::Current();
    std::unique_ptr<engine::FilePrefStore> prefs;
    testing_support::HeadlessApp host;
    testing_support::GameModules modules{host.app};

    // `save`: the saved game the run starts from (a JSON object; empty: none).
    explicit MapRun(const std::string& name, const std::string& save = "") {
        dir = std::filesystem::path(::testing::TempDir()) / ("map_run_" + name);
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        prefs = std::make_unique<engine::FilePrefStore>(dir.string());
        if (!save.empty()) prefs->SetString("saveKey", save);
        engine::PrefStore::SetCurrent(prefs.get());
        engine::Assets::SetCurrent(&assets);
        if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId))
            settings->ApplyTo(modules.physics);
        host.Scene().Build(0);
    }
    ~MapRun() {
        engine::PrefStore::SetCurrent(previousPrefs);
        engine::Assets::SetCurrent(nullptr);
    }

    engine::Scene& Scene() { return host.Scene(); }
    void Seconds(float s) { host.Step(int(s * 60.0f + 0.5f)); }

    engine::Node* Player() {
        auto* p = Scene().FindFirst<Ostrel::PlayerComponent>();
        return p ? p->GetNode() : nullptr;
    }
    // Points as eating gives them, enough to fill the stage.
    void FillStage() {
        engine::Node* p = Player();
        ASSERT_NE(p, nullptr);
        auto* evolution = p->GetComponent<Ostrel::EvolutionComponent>();
        ASSERT_NE(evolution, nullptr);
        evolution->AddProgress(100000.0f);
    }
    // A press on one frame and the release on the next, where the main camera shows `node`.
    void Tap(engine::Node* node) {
        ASSERT_NE(engine::Camera::Main(), nullptr);
        glm::vec3 at = engine::Camera::Main()->WorldToScreenPoint(node->Position());
        TapAt({at.x, at.y});
    }
    // The same on a UI control, at the middle of its rect.
    void TapControl(engine::Node* node) {
        auto* rect = node->GetComponent<engine::UiRect>();
        ASSERT_NE(rect, nullptr) << node->Path();
        TapAt(rect->ScreenRect().Center());
    }
    void TapAt(glm::vec2 at) {
        std::string x = std::to_string(at.x), y = std::to_string(at.y);
        Play(R"({"events": [{"time": 0, "type": "pointerDown", "x": )" + x + R"(, "y": )" + y +
             R"(}, {"time": 0.05, "type": "pointerUp", "x": )" + x + R"(, "y": )" + y + "}]}");
        Seconds(0.2f);
    }
    // A script of input events from the next frame on.
    void Play(const std::string& json) {
        std::string error;
        auto script = engine::InputScript::Parse(json, "map-test", error);
        ASSERT_TRUE(script) << error;
        modules.input.Play(std::move(*script));
    }
    // The saved game as prefs.json holds it.
    nlohmann::json Saved() const {
        std::ifstream in(dir / "prefs.json");
        nlohmann::json file = nlohmann::json::parse(in);
        return nlohmann::json::parse(file.at("saveKey").get<std::string>());
    }
};

// A save as the menu leaves it after the first start (one record per world of
// the content), with the menu to be skipped as a retry leaves it: the run
// goes straight into play.
inline std::string SaveOfFirstStart() {
    return R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentWorld": "worlds/meadow", "CurrentStage": "stages/meadow_0",
        "PlayerCreature": "creatures/omnivore_mouse",
        "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_0", "Creature": "creatures/omnivore_mouse", "UsedCreatures": []}]})";
}

// The same at the start of the cold world, open after the Meadow.
inline std::string SaveOfColdWorldStart() {
    return R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "World": 1, "LastWorld": 1, "CurrentWorld": "worlds/taiga",
        "CurrentStage": "stages/taiga_0", "PlayerCreature": "creatures/taiga_omnivore_penguin",
        "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_0", "Creature": null, "UsedCreatures": []},
                               {"Progress": 0, "Stage": "stages/taiga_0", "Creature": "creatures/taiga_omnivore_penguin",
                                "UsedCreatures": []}]})";
}

// A save in a stage of the Meadow, the stages before it played (a form
// taken in each), the cold world not yet open.
inline std::string SaveInMeadowStage(int stage) {
    const char* forms[] = {"creatures/omnivore_mouse", "creatures/herbivore_rabbit", "creatures/herbivore_deer",
                           "creatures/herbivore_rabbit"};
    std::string taken;
    for (int k = 0; k < stage && k < 4; ++k) taken += std::string(k ? ", " : "") + "\"" + forms[k] + "\"";
    const std::string at = "\"stages/meadow_" + std::to_string(stage) + "\"";
    return R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "World": 0, "LastWorld": 0,
        "CurrentWorld": "worlds/meadow", "CurrentStage": )" + at + R"(,
        "PlayerCreature": "creatures/herbivore_deer", "LevelsTotal": )" + std::to_string(stage) + R"(,
        "EvolutionProgress": [)" + taken + R"(],
        "EvolutionSaveFiles": [{"Progress": 0, "Stage": )" + at + R"(, "Creature": "creatures/herbivore_deer", "UsedCreatures": []},
                               {"Progress": 0, "Stage": "stages/taiga_0", "Creature": null, "UsedCreatures": []}]})";
}

// A save in the last stage of the game's last world (the cold world, opened
// by the Meadow), every stage before it played.
inline std::string SaveOfLastStage() {
    return R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "World": 1, "LastWorld": 1,
        "CurrentWorld": "worlds/taiga", "CurrentStage": "stages/taiga_4",
        "PlayerCreature": "creatures/taiga_herbivore_mammoth", "LevelsTotal": 9,
        "EvolutionProgress": ["creatures/taiga_omnivore_penguin", "creatures/taiga_herbivore_lemming",
                              "creatures/taiga_herbivore_moose", "creatures/taiga_herbivore_muskox",
                              "creatures/taiga_herbivore_mammoth"],
        "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_0", "Creature": null, "UsedCreatures": []},
                               {"Progress": 0, "Stage": "stages/taiga_4", "Creature": "creatures/taiga_herbivore_mammoth",
                                "UsedCreatures": []}]})";
}

}  // namespace map_test
