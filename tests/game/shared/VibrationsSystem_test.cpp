/*
 * Checks which haptic calls reach the recorder with the player's setting on, off and carried
 * through a restart. The fixture starts a player scene before each test, so the system exists and
 * the recorder begins empty. The recorder keeps two separate results: played lists the kinds in
 * call order, while vibrations counts the plain ones.
 */
#include <gtest/gtest.h>

#include "engine/platform/Haptics.h"
#include "support/PlayerScene.h"

using namespace Ostrel;

namespace {

struct Vibrations : ::testing::Test, testing_support::PlayerScene {
    engine::RecordingHaptics haptics;
    void SetUp() override { Start(); }
};

TEST_F(Vibrations, PlaysEveryKindWhileHapticsAreOnAndNothingWhenOff) {
    for (int kind : {1, 3, 4}) VibrationsSystem::i->Vibrate(kind);
    EXPECT_EQ(haptics.played, (std::vector<int>{1, 3, 4}));

    Player().IsHapticsEnabled = false;  // read at every call
    for (int kind = 0; kind <= 9; ++kind) VibrationsSystem::i->Vibrate(kind);
    // Still the three from the first loop; none of the kinds 0 to 9 was added.
    EXPECT_EQ(haptics.played.size(), 3u);
    EXPECT_EQ(haptics.vibrations, 0);  // no fallback to the plain vibration

    Player().IsHapticsEnabled = true;
    VibrationsSystem::i->Vibrate(1);
    EXPECT_EQ(haptics.played.back(), 1);
}

TEST_F(Vibrations, EnableVibrationsPlaysThePlainVibrationOnce) {
    VibrationsSystem::i->EnableVibrations();
    EXPECT_EQ(haptics.vibrations, 1);
    EXPECT_TRUE(haptics.played.empty());
}

TEST_F(Vibrations, FollowsTheNewRecordAfterARestart) {
    Player().IsHapticsEnabled = false;
    Restart();  // saved with haptics off; the new system reads the new record
    ASSERT_TRUE(VibrationsSystem::i);
    VibrationsSystem::i->Vibrate(1);
    EXPECT_TRUE(haptics.played.empty());
}

}  // namespace
