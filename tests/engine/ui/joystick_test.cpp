/*
 * Checks the floating joystick: it stays hidden until a press in its area, appears under the
 * pointer and turns the drag into a direction. Scripts supply the touches, keys, gamepad stick and
 * direct axes, and the tests step frame by frame to read the direction at chosen times. Each step
 * moves the clock by 0.1 seconds, so the event times in a script and the step counts have to be
 * changed together. The last tests build their own joystick, one to check late-built children and
 * one to check a derived class.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "UiFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/FloatingJoystick.h"
#include "engine/ui/Image.h"

using namespace engine;

namespace {

// The game's layout: the touch area is the lower half of the screen; the
// stick is 300 units wide, so full deflection is 150 units from the centre.
// The screen is half the reference size, so 150 units are 75 pixels.
struct Joystick : UiFixture {
    FloatingJoystick* stick = nullptr;
    UiRect* background = nullptr;
    UiRect* knob = nullptr;

    Joystick() {
        Screen::SetSize(540, 960);
        // With a size of zero the rect is exactly its anchor span: 540 by 480 pixels at the bottom
        // of the screen.
        UiRect* area = AddRect(canvasNode, "Joystick", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        background = AddBox(area->GetNode(), "Background", {0, 0}, {300, 300});
        // Both anchors move to the parent's centre, so an anchored position of zero means centred.
        // The tests rely on this for the knob's rest position.
        background->anchorMin = background->anchorMax = {0.5f, 0.5f};
        background->GetNode()->AddComponent<Image>();
        knob = AddBox(background->GetNode(), "Handle", {0, 0}, {120, 120});
        knob->anchorMin = knob->anchorMax = {0.5f, 0.5f};
        knob->GetNode()->AddComponent<Image>();
        stick = area->GetNode()->AddComponent<FloatingJoystick>();
        stick->deadZone = 0.1f;
        h.Step();  // start: the stick hides until touched
    }
};

TEST_F(Joystick, HiddenUntilTouchedThenAppearsUnderThePointer) {
    EXPECT_FALSE(background->GetNode()->ActiveSelf());
    // The press is away from the area's centre at (270, 240), so the check shows that the stick
    // moved to the pointer. The direction is still zero because the pointer is then at the stick's
    // own centre.
    Play(R"({"events": [{"time": 0, "type": "pointerDown", "x": 100, "y": 200}]})");
    h.Step();
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_TRUE(background->GetNode()->ActiveSelf());
    EXPECT_NEAR(background->Position().x, 100.0f, 1e-3f);
    EXPECT_NEAR(background->Position().y, 200.0f, 1e-3f);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(Joystick, AxesForScriptedDrags) {
    // The dead zone of 0.1 is 7.5 pixels of the 75, so 7 gives nothing and 8 gives 8 / 75. The
    // value is not rescaled after the dead zone. The diagonal offset has length 37.5, half the
    // range, so each axis gets 0.5 / sqrt(2). The offset (300, -400) has length 500 and is cut to
    // length 1 with its direction kept.
    struct Case {
        const char* name;
        glm::vec2 offset;  // pixels from the press point
        glm::vec2 axes;
    } cases[] = {
        {"inside the dead zone", {7, 0}, {0, 0}},  // 0.093 of the range
        {"just past the dead zone", {0, -8}, {0, -8.0f / 75.0f}},
        {"half range to the right", {37.5f, 0}, {0.5f, 0}},
        {"half range diagonally", {26.516504f, 26.516504f}, {0.35355339f, 0.35355339f}},
        {"beyond the range: full deflection, same direction", {300, -400}, {0.6f, -0.8f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        glm::vec2 from{270, 240}, to = from + c.offset;
        std::ostringstream script;
        // The stream writes six significant digits, so 296.516504 becomes 296.517. That is off by
        // about 0.0005 pixels, or 0.000007 of the range, well within the tolerance of 1e-4.
        script << R"({"events": [{"time": 0.1, "type": "pointerDown", "x": )" << from.x << R"(, "y": )" << from.y
               << R"(}, {"time": 0.2, "type": "pointerMove", "x": )" << to.x << R"(, "y": )" << to.y
               << R"(}, {"time": 0.3, "type": "pointerUp"}]})";
        Play(script.str());
        // Two frames reach the press at 0.1 and the move at 0.2. The release at 0.3 waits for the
        // next step, so the axes are read while the stick is held.
        h.Step(2);
        EXPECT_NEAR(stick->Horizontal(), c.axes.x, 1e-4f);
        EXPECT_NEAR(stick->Vertical(), c.axes.y, 1e-4f);
        EXPECT_LE(glm::length(knob->anchoredPosition), stick->Range() + 1e-3f);
        // All cases share one stick, so the release also has to return it to rest before the next
        // press.
        h.Step();
        EXPECT_FALSE(stick->IsHeld());
        EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
        EXPECT_EQ(knob->anchoredPosition, glm::vec2(0.0f));
        EXPECT_FALSE(background->GetNode()->ActiveSelf());
    }
}

TEST_F(Joystick, PressesOutsideItsAreaAreNotItsOwn) {
    // The area ends at y = 480 and the drag runs at y = 700. After two frames it is still under
    // way, so the stick is checked while the pointer is down.
    Play(R"({"events": [{"time": 0, "type": "drag", "from": [270, 700], "to": [400, 700], "duration": 0.3}]})");
    h.Step(2);
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(Joystick, ScriptedAxesAndKeysStandInWhileNobodyTouchesIt) {
    Play(R"({"events": [{"time": 0, "type": "axes", "x": -0.5, "y": 1, "duration": 0.25},
                        {"time": 0.4, "type": "keyDown", "key": "W"},
                        {"time": 0.4, "type": "keyDown", "key": "Right"}]})");
    h.Step();
    // Scripted axes are passed on as given, even though (-0.5, 1) is longer than 1.
    EXPECT_EQ(stick->Direction(), glm::vec2(-0.5f, 1.0f));
    h.Step(2);  // clock 0.3: the hold has ended
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    h.Step(2);
    // Two keys held together give a diagonal of length 1, so each axis is 1 / sqrt(2) and not 1.
    EXPECT_NEAR(stick->Horizontal(), 0.70710678f, 1e-5f);
    EXPECT_NEAR(stick->Vertical(), 0.70710678f, 1e-5f);
}

TEST_F(Joystick, TheGamepadStickSteersPastItsDeadZoneAndOutranksTheKeys) {
    // Left stays down for the whole script and shows whenever nothing ranks above it. At 0.1 the
    // stick is too close to rest to count, at 0.2 it is fully down and wins, at 0.3 the scripted
    // axes win over it, and by 0.5 both holds have ended and the key is back in charge.
    Play(R"({"events": [{"time": 0, "type": "keyDown", "key": "Left"},
                        {"time": 0, "type": "stick", "x": 0.1, "y": 0.0, "duration": 0.15},
                        {"time": 0.2, "type": "stick", "x": 0.0, "y": -1.0, "duration": 0.2},
                        {"time": 0.3, "type": "axes", "x": 0.5, "y": 0.0, "duration": 0.05}]})");
    h.Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(-1.0f, 0.0f)) << "a resting stick leaves the keys in charge";
    h.Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f, -1.0f));
    h.Step();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.5f, 0.0f)) << "a script's axes come first";
    h.Step(2);
    EXPECT_EQ(stick->Direction(), glm::vec2(-1.0f, 0.0f));
}

TEST_F(Joystick, ASwitchedOffStickLetsGoAndComesBackAtRest) {
    // A screen closes under the player's thumb, then opens again.
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [270, 240], "to": [345, 240], "duration": 1}]})");
    // At 0.5 seconds the drag is 0.4 of the way, so the pointer is 30 pixels from the press and
    // the axis is about 0.4.
    h.Step(5);
    ASSERT_TRUE(stick->IsHeld());
    ASSERT_GT(stick->Horizontal(), 0.3f);
    stick->GetNode()->SetActive(false);
    // Read without a step in between: switching the node off has to clear the direction at once,
    // not on the next frame.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    h.Step(10);  // the drag ends while the stick is away
    stick->GetNode()->SetActive(true);
    h.Step();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(background->GetNode()->ActiveSelf());
    EXPECT_EQ(knob->anchoredPosition, glm::vec2(0.0f));
}

TEST_F(UiFixture, AJoystickFindsAStickBuiltAfterIt) {
    UiRect* area = AddRect(canvasNode, "Joystick", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    // The component is added before its children exist, so it has to look for them later than
    // that; the first step then finds and hides the background.
    auto* stick = area->GetNode()->AddComponent<FloatingJoystick>();
    UiRect* background = AddBox(area->GetNode(), "Background", {0, 0}, {300, 300});
    UiRect* knob = AddBox(background->GetNode(), "Handle", {0, 0}, {100, 100});
    h.Step();
    EXPECT_FALSE(background->GetNode()->ActiveSelf());
    // The screen keeps the reference size here, so a pixel is one canvas unit. The 300 unit
    // background gives a range of 150, and a move of 75 is half of it.
    Play(R"({"events": [{"time": 0.1, "type": "pointerDown", "x": 300, "y": 300},
                        {"time": 0.2, "type": "pointerMove", "x": 375, "y": 300}]})");
    h.Step(2);
    EXPECT_TRUE(background->GetNode()->ActiveSelf());
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);  // 75 of 150 units: the range comes from the stick
    EXPECT_NEAR(knob->anchoredPosition.x, 75.0f, 1e-3f);
}

// The game's joystick adds a hint on top of the floating joystick and keeps
// its behaviour by calling the base versions.
struct HintJoystick : FloatingJoystick {
    int downs = 0, ups = 0;
    void OnStart() override {
        // The base version hides the background, so it has to run first; called afterwards it
        // would hide the hint again.
        FloatingJoystick::OnStart();
        if (background) background->GetNode()->SetActive(true);  // the hint shows before the first touch
    }
    void OnPointerDown(const PointerEvent& e) override {
        ++downs;
        FloatingJoystick::OnPointerDown(e);
    }
    void OnPointerUp(const PointerEvent& e) override {
        ++ups;
        FloatingJoystick::OnPointerUp(e);
    }
};

TEST_F(UiFixture, AGameJoystickExtendsTheFloatingJoystick) {
    UiRect* area = AddRect(canvasNode, "Joystick", {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    UiRect* background = AddBox(area->GetNode(), "Background", {0, 0}, {300, 300});
    auto* stick = area->GetNode()->AddComponent<HintJoystick>();
    h.Step();
    EXPECT_TRUE(background->GetNode()->ActiveSelf());
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [300, 300], "to": [450, 300], "duration": 0.2}]})");
    // At 0.2 seconds the drag from 300 to 450 is halfway, 75 units from the press. The release
    // comes with the next step, at 0.3.
    h.Step(2);
    EXPECT_EQ(stick->downs, 1);
    EXPECT_NEAR(stick->Horizontal(), 0.5f, 1e-4f);  // 75 of 150 units
    h.Step();
    EXPECT_EQ(stick->ups, 1);
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

}  // namespace
