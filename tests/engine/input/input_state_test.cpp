#include <gtest/gtest.h>

#include "engine/input/Input.h"

using namespace engine;

namespace {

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
}

TEST_F(InputState, HeldAxesAreClampedAndReadZeroWhenReleased) {
    Input::HoldAxes({2.0f, -0.5f});
    EXPECT_EQ(Input::HeldAxes(), glm::vec2(1.0f, -0.5f));
    Input::ReleaseAxes();
    EXPECT_FALSE(Input::AxesHeld());
    EXPECT_EQ(Input::HeldAxes(), glm::vec2(0.0f));
}

}  // namespace
