// The first stage of the first world in a real window, shot under Xvfb once
// the fade that covers every scene start has lifted.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>

#include "support/Screenshots.h"

namespace {

TEST(StageWindow, TheFirstStageShowsGroundAndSceneryNotOneColour) {
    if (std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    constexpr int kWidth = 360, kHeight = 640;
    // A fresh data folder: a first launch plays the first stage at once (a
    // save left by an earlier run would open the menu instead).
    const std::string data = testing::TempDir() + "first_stage_data";
    std::filesystem::remove_all(data);
    std::string error;
    engine::SpritePtr shot = testing_support::ShootUnderXvfb(
        "first_stage", "--frames 90 --seed 4 --data-dir '" + data + "'", kWidth, kHeight, error);
    ASSERT_TRUE(shot) << error;

    const std::map<int, int> counts = testing_support::ColourCounts(*shot);
    EXPECT_LT(testing_support::LargestColourShare(counts), 0.9f) << "nine tenths of the picture is one colour";
    EXPECT_GE(counts.size(), 8u) << "too few colours for ground, trees, rocks and grass";
    // The ground is green: most of a band clear of the progress bar at the
    // top and of the joystick below the player (flowers and trees stand on it).
    int green = 0, sampled = 0;
    for (int y = int(kHeight * 0.2f); y < int(kHeight * 0.4f); y += 8)
        for (int x = 0; x < kWidth; x += 8) {
            glm::ivec3 c = testing_support::PixelAt(*shot, {float(x), float(y)});
            green += c.y > c.x && c.y > c.z;
            ++sampled;
        }
    EXPECT_GT(green * 2, sampled) << green << " of " << sampled << " samples green";
}

}  // namespace
