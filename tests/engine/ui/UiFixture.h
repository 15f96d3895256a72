#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "support/HeadlessApp.h"

// A headless app with input, the UI module and one canvas on a screen of
// the reference size (one canvas unit = one pixel) unless a test resizes it.
struct UiFixture : ::testing::Test {
    testing_support::HeadlessApp h{0.1f};
    engine::InputModule input{h.app};
    engine::UiModule ui{h.app};
    engine::Node* canvasNode = nullptr;
    engine::Canvas* canvas = nullptr;

    UiFixture() {
        engine::Screen::SetSize(1080, 1920);
        canvasNode = h.Scene().CreateNode("Canvas");
        canvas = canvasNode->AddComponent<engine::Canvas>();
    }
    ~UiFixture() override { engine::Screen::SetSize(1080, 1920); }

    engine::UiRect* AddRect(engine::Node* parent, const std::string& name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                            glm::vec2 pivot, glm::vec2 position, glm::vec2 size) {
        engine::Node* n = h.Scene().CreateNode(name, parent);
        auto* r = n->AddComponent<engine::UiRect>();
        r->anchorMin = anchorMin;
        r->anchorMax = anchorMax;
        r->pivot = pivot;
        r->anchoredPosition = position;
        r->sizeDelta = size;
        return r;
    }
    // A fixed-size rect centred on a point of the canvas (in units from the bottom left).
    engine::UiRect* AddBox(engine::Node* parent, const std::string& name, glm::vec2 centre, glm::vec2 size) {
        return AddRect(parent, name, glm::vec2(0.0f), glm::vec2(0.0f), glm::vec2(0.5f), centre, size);
    }

    // Plays a script from the next frame on, over the UI as it stands now
    // (presses hit what was last drawn).
    void Play(const std::string& json) {
        engine::UiModule::BuildDrawList(engine::UiDrawList::Current());
        std::string error;
        auto script = engine::InputScript::Parse(json, "test-script", error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
    }
};
