#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/framework/UIManager.h"
#include "game/screens/UiStyle.h"
#include "support/GameSceneRun.h"

namespace screens_test {

// The real game scene over the test content, with input, the UI and tweens,
// on a screen of the size a test picks (a 9:19.5 phone by default). It starts
// in gameplay, with the start's cover lifted; a test opens the screen it looks at.
struct ScreenScene : ::testing::Test {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun game{store};
    engine::InputModule input{game.host.app};
    engine::UiModule ui{game.host.app};
    engine::TweenManager tweens{game.host.app};
    engine::AnimationSystem animation{game.host.app};

    explicit ScreenScene(int width = 1080, int height = 2340) { engine::Screen::SetSize(width, height); }
    ~ScreenScene() override { engine::Screen::SetSize(1080, 1920); }
    void SetUp() override {
        game.Start();
        game.host.Step(40);  // the cover lifts
    }

    engine::Node* Find(const std::string& path) const {
        engine::Node* root = game.scene.FindNode(path.substr(0, path.find('/')));
        if (!root) return nullptr;
        return path.find('/') == std::string::npos ? root : root->Find(path.substr(path.find('/') + 1));
    }
    template <class T>
    T* Get(const std::string& path) const {
        engine::Node* n = Find(path);
        return n ? n->GetComponent<T>() : nullptr;
    }
    // The UI as it would be drawn now.
    const std::vector<engine::UiDrawItem>& Draw() const {
        engine::UiModule::BuildDrawList(engine::UiDrawList::Current());
        return engine::UiDrawList::Current().items;
    }
    // The first drawn text item reading `text`, or null.
    const engine::UiDrawItem* DrawnText(const std::string& text) const {
        for (const auto& item : Draw())
            if (item.text == text) return &item;
        return nullptr;
    }
    // Taps the centre of a node as drawn now, then runs a few frames.
    void Tap(engine::Node* node, int frames = 3) {
        ASSERT_TRUE(node);
        Draw();
        glm::vec2 at = engine::UiRect::PlacementOf(node).Center();
        std::string error;
        auto script = engine::InputScript::Parse(
            "{\"events\": [{\"time\": 0.0, \"type\": \"tap\", \"x\": " + std::to_string(at.x) + ", \"y\": " +
                std::to_string(at.y) + "}]}",
            "tap", error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
        game.host.Step(frames);
    }
};

}  // namespace screens_test
