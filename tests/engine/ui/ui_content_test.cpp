/*
 * Checks the path from JSON text to live controls: the text is added to an asset store, resolved,
 * instantiated under the canvas and then driven by scripted pointer input. One test reads the
 * authored settings back and sees them at work; the other checks that a bad setting fails at
 * Resolve(), before anything is built.
 */
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollSnap.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"

using namespace engine;

namespace {

// A screen as content writes it: a world button with its label, a results
// list, a world list and the joystick, every control with authored settings.
constexpr const char* kScreen = R"({
  "type": "Template", "name": "Screen",
  "components": [{"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}],
  "children": [
    {"name": "World", "components": [
        {"type": "UiRect", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "sizeDelta": [400, 200]},
        {"type": "Image", "color": "#ff8000", "fill": "Radial", "fillAmount": 1.5, "raycastTarget": true},
        {"type": "Button", "pressedColor": [0.5, 0.5, 0.5, 1]}],
     "children": [{"name": "Label", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        {"type": "Text", "text": "World 1", "fontSize": 50, "alignX": "Start", "alignY": "End"}]}]},
    {"name": "Results", "components": [
        {"type": "UiRect", "anchorMin": [0, 0.8], "anchorMax": [1, 1], "sizeDelta": [0, 0], "clipChildren": true},
        {"type": "ScrollView", "viewport": "Results", "content": "Results/Rows", "stackContent": true, "spacing": 12}],
     "children": [{"name": "Rows", "components": [{"type": "UiRect"}]}]},
    {"name": "Worlds", "components": [
        {"type": "UiRect", "anchorMin": [0, 0.6], "anchorMax": [1, 0.7], "sizeDelta": [0, 0]},
        {"type": "ScrollSnap", "panelSpacing": 40, "snapSpeed": 6, "swipeThreshold": 0.3}]},
    {"name": "Joystick", "components": [
        {"type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 0.4], "sizeDelta": [0, 0]},
        {"type": "FloatingJoystick", "deadZone": 0.2, "handleRange": 100, "keyboardStandIn": false}],
     "children": [{"name": "Background", "components": [{"type": "UiRect", "sizeDelta": [300, 300]}]}]}
  ]})";

struct UiContent : UiFixture {
    // The texts are handed over by AddText, so no test relies on this path.
    Assets assets{"unused"};
    // Has to come before Resolve(), which needs the UI component types to be known by name.
    UiContent() { UiModule::RegisterContentTypes(); }
    // Returns null when the text does not resolve, and the reasons are then in assets.Errors().
    // The built node hangs under the canvas, so it gets a layout and input.
    Node* Build(const char* text) {
        assets.AddText("ui/screen", text);
        if (!assets.Resolve()) return nullptr;
        return assets.Find<Template>("ui/screen")->Instantiate(h.Scene(), canvasNode);
    }
};

TEST_F(UiContent, AScreenTemplateBuildsWorkingControlsWithTheirAuthoredSettings) {
    Node* screen = Build(kScreen);
    // The message is evaluated only when the assertion fails, so Errors()[0] is not touched while
    // the list is empty.
    ASSERT_TRUE(screen) << assets.Errors()[0].Text();
    auto* look = screen->Find("World")->GetComponent<Image>();
    auto* button = screen->Find("World")->GetComponent<Button>();
    auto* label = screen->Find("World/Label")->GetComponent<Text>();
    auto* results = screen->Find("Results")->GetComponent<ScrollView>();
    auto* worlds = screen->Find("Worlds")->GetComponent<ScrollSnap>();
    auto* stick = screen->Find("Joystick")->GetComponent<FloatingJoystick>();
    ASSERT_TRUE(look && button && label && results && worlds && stick);
    // Hex 80 is 128, hence 128 / 255 for green; alpha is 1 when the text gives only six digits.
    EXPECT_EQ(look->color, glm::vec4(1.0f, 128.0f / 255.0f, 0.0f, 1.0f));
    EXPECT_EQ(look->fill, UiFill::Radial);
    EXPECT_FLOAT_EQ(look->FillAmount(), 1.0f);  // clamped as if set by code
    EXPECT_EQ(label->text, "World 1");
    EXPECT_EQ(label->alignX, UiAlign::Start);
    EXPECT_EQ(label->alignY, UiAlign::End);
    EXPECT_FALSE(label->raycastTarget);  // a text's own default stays
    EXPECT_TRUE(results->stackContent);
    // The path in the content starts below the template's root, just as Find() does from the built
    // screen.
    EXPECT_EQ(results->content.Get(), screen->Find("Results/Rows")->GetComponent<UiRect>());
    EXPECT_FLOAT_EQ(worlds->swipeThreshold, 0.3f);
    EXPECT_FALSE(stick->keyboardStandIn);

    int clicks = 0;
    // Keep the subscription in a variable for as long as clicks are counted. It is declared after
    // the counter it refers to and so is destroyed first.
    auto counting = button->onClick.Subscribe([&] { ++clicks; });
    // One frame lays the new screen out, so the presses below meet rects in their final places.
    h.Step();
    // The first press lands in the middle of the button, which covers y 860 to 1060. The second,
    // at y = 300, falls in the joystick's area, the lowest 40 % of the screen.
    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 540, "y": 960},
                        {"time": 0.2, "type": "pointerUp"},
                        {"time": 0.3, "type": "pointerDown", "x": 540, "y": 300},
                        {"time": 0.4, "type": "pointerMove", "x": 590, "y": 300}]})");
    h.Step();
    // Checked between press and release. The tint is the button's colour alone, not multiplied
    // with the image's orange.
    EXPECT_EQ(look->Tint(), button->pressedColor);
    // Three frames for the three events left: the release that makes the click, the press on the
    // joystick and its move.
    h.Step(3);
    EXPECT_EQ(clicks, 1);
    // The dead zone of 0.2 is passed but does not rescale the value; rescaling would give (0.5 -
    // 0.2) / 0.8 = 0.375.
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);  // 50 of the authored 100 units
}

TEST_F(UiContent, AMisspelledSettingIsNamedWhenTheContentLoads) {
    // Each pair is a content text and the word its error must contain. The first has a known
    // setting with an unknown value, the second a key that differs from deadZone only in case.
    const char* cases[][2] = {
        {R"({"type": "Template", "name": "S", "components": [{"type": "Image", "fill": "Diagonal"}]})", "fill"},
        {R"({"type": "Template", "name": "S", "components": [{"type": "FloatingJoystick", "deadzone": 0.2}]})",
         "deadzone"},
    };
    for (const auto& c : cases) {
        // A new store for each case, so that Errors()[0] belongs to this text and not to the one
        // before.
        Assets fresh("unused");
        fresh.AddText("ui/screen", c[0]);
        EXPECT_FALSE(fresh.Resolve()) << c[1];
        ASSERT_FALSE(fresh.Errors().empty());
        EXPECT_NE(fresh.Errors()[0].Text().find(c[1]), std::string::npos) << fresh.Errors()[0].Text();
        EXPECT_NE(fresh.Errors()[0].Text().find("ui/screen"), std::string::npos) << fresh.Errors()[0].Text();
    }
}

}  // namespace
