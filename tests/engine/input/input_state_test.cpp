/*
 * Calls the static Input functions by hand, with no device or event source behind them, and checks
 * what is read back. BeginFrame opens a frame, Press and Release calls fill it, and the queries
 * then tell a change in this frame (Down, Up) from a lasting state (Held). The remaining cases
 * cover the plain functions around that state: names to keys and back, the stick's dead zone, and
 * the queries that merge keys and pad for screens.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/Input.h"

using namespace engine;

namespace {

// Input is static and outlives each test, so it is reset on both sides: no test starts with an
// earlier test's held keys or leaves its own behind.
struct InputState : ::testing::Test {
    InputState() { Input::Reset(); }
    ~InputState() override { Input::Reset(); }
};

TEST_F(InputState, EdgesLastOneFrameAndRepeatsAreNotNewPresses) {
    Input::BeginFrame();
    Input::PressPointer({1, 2});
    Input::PressKey(Key::Space);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_TRUE(Input::KeyDown(Key::Space));

    // BeginFrame drops the edges but keeps what is held, so the second press finds the key and
    // pointer already down and raises no new edge.
    Input::BeginFrame();
    Input::PressPointer({3, 4});  // already held: only a move
    Input::PressKey(Key::Space);
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_FALSE(Input::KeyDown(Key::Space));
    EXPECT_TRUE(Input::KeyHeld(Key::Space));
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(3, 4));
    EXPECT_EQ(Input::PointerDownPosition(), glm::vec2(1, 2));

    Input::BeginFrame();
    Input::ReleasePointer();
    Input::ReleaseKey(Key::Space);
    Input::ReleaseKey(Key::F1);  // never pressed: no edge
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_TRUE(Input::KeyUp(Key::Space));
    EXPECT_FALSE(Input::KeyUp(Key::F1));

    Input::BeginFrame();
    Input::ReleasePointer();
    EXPECT_FALSE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(3, 4));  // kept after release
}

TEST_F(InputState, KeyNamesReadBothWays) {
    for (int k = 0; k < int(Key::Count); ++k) EXPECT_EQ(KeyFromName(KeyName(Key(k))), Key(k));
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("LEFT"), Key::Left);
    EXPECT_FALSE(KeyFromName("F13"));
    EXPECT_FALSE(KeyFromName(""));
    for (int b = 0; b < int(PadButton::Count); ++b)
        EXPECT_EQ(PadButtonFromName(PadButtonName(PadButton(b))), PadButton(b));
    EXPECT_EQ(PadButtonFromName("start"), PadButton::Start);
}

TEST_F(InputState, TheDeadZoneSilencesTheCentreAndKeepsFullTravel) {
    struct Case {
        glm::vec2 raw;
        glm::vec2 read;
    };
    // Travel past the zone is rescaled along the stick's direction: 0.6 with a zone of 0.2 gives
    // (0.6 - 0.2) / (1 - 0.2) = 0.5. The corner has length 1.414, which is cut to 1, leaving
    // 0.7071 on each axis.
    const Case cases[] = {
        {{0.0f, 0.0f}, {0.0f, 0.0f}},
        {{0.15f, -0.1f}, {0.0f, 0.0f}},  // inside the zone
        {{0.2f, 0.0f}, {0.0f, 0.0f}},    // on its edge
        {{0.6f, 0.0f}, {0.5f, 0.0f}},    // stretched: halfway past the zone reads a half
        {{1.0f, 0.0f}, {1.0f, 0.0f}},
        {{0.0f, -1.0f}, {0.0f, -1.0f}},
        {{1.0f, 1.0f}, {0.70710677f, 0.70710677f}},  // a corner reads as full travel, not more
    };
    for (const Case& c : cases) {
        glm::vec2 read = ApplyDeadZone(c.raw, 0.2f);
        EXPECT_NEAR(read.x, c.read.x, 1e-5f) << c.raw.x << "," << c.raw.y;
        EXPECT_NEAR(read.y, c.read.y, 1e-5f) << c.raw.x << "," << c.raw.y;
    }
}

TEST_F(InputState, ScreensReadConfirmBackPauseAndFocusFromKeysAndPad) {
    // Count in either field means that device is not pressed in the row. It is still passed to
    // PressKey or PressPad, so both must take it as no press.
    struct Case {
        Key key;
        PadButton pad;
        bool confirm, back, pause;
        int focus;
    };
    const Case cases[] = {
        {Key::Enter, PadButton::Count, true, false, false, 0},
        {Key::Space, PadButton::Count, true, false, false, 0},
        {Key::Escape, PadButton::Count, false, false, true, 0},
        {Key::P, PadButton::Count, false, false, true, 0},
        {Key::Down, PadButton::Count, false, false, false, 1},
        {Key::Tab, PadButton::Count, false, false, false, 1},
        {Key::W, PadButton::Count, false, false, false, -1},
        {Key::Count, PadButton::A, true, false, false, 0},
        {Key::Count, PadButton::B, false, true, false, 0},
        {Key::Count, PadButton::Start, false, false, true, 0},
        {Key::Count, PadButton::Up, false, false, false, -1},
    };
    for (const Case& c : cases) {
        Input::Reset();
        Input::BeginFrame();
        Input::PressKey(c.key);
        Input::PressPad(c.pad);
        std::string name = c.key < Key::Count ? KeyName(c.key) : PadButtonName(c.pad);
        EXPECT_EQ(Input::ConfirmDown(), c.confirm) << name;
        EXPECT_EQ(Input::BackDown(), c.back) << name;
        EXPECT_EQ(Input::PauseDown(), c.pause) << name;
        EXPECT_EQ(Input::FocusStep(), c.focus) << name;
    }
}

TEST_F(InputState, HeldAxesAreClampedAndReadZeroWhenReleased) {
    // Each axis is clamped by itself: 2 becomes 1 and -0.5 stays, where scaling by length would
    // give about (0.97, -0.24).
    Input::HoldAxes({2.0f, -0.5f});
    EXPECT_EQ(Input::HeldAxes(), glm::vec2(1.0f, -0.5f));
    Input::ReleaseAxes();
    EXPECT_FALSE(Input::AxesHeld());
    EXPECT_EQ(Input::HeldAxes(), glm::vec2(0.0f));
}

}  // namespace
