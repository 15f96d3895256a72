// The evolution map of the first world in a real window, shot under Xvfb:
// the map as it opens, a form inspected under the card, the cutscene.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/Screenshots.h"

namespace {

constexpr int kWidth = 360, kHeight = 640;

// Pixels within a step of a colour, over the whole picture.
int CountNear(const engine::Sprite& shot, glm::ivec3 colour, int step = 24) {
    int n = 0;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            glm::ivec3 c = testing_support::PixelAt(shot, {float(x), float(y)});
            if (glm::all(glm::lessThanEqual(glm::abs(c - colour), glm::ivec3(step)))) ++n;
        }
    return n;
}

engine::SpritePtr Shoot(const char* scene, float seconds, std::string& error) {
    return testing_support::ShootUnderXvfb(std::string("map_") + scene,
                                           std::string(scene) + " --seed 3 --seconds " + std::to_string(seconds) +
                                               " --data-dir '" + testing::TempDir() + "map_" + scene + "_data'",
                                           kWidth, kHeight, error, "map_shot");
}

TEST(MapWindow, TheMapShowsTheNextFormsOnTheirDietsColours) {
    if (std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    if (!std::filesystem::exists(testing_support::BuildDir() / "map_shot")) GTEST_SKIP() << "no map_shot binary";
    std::string error;
    engine::SpritePtr map = Shoot("map", 5.0f, error);
    ASSERT_TRUE(map) << error;
    // The next stage offers a form of each diet, each on its diet's plate, and
    // the current form sits on its taken-form ring.
    const int enough = 150;  // a plate is a disc some 50 pixels wide at this size
    EXPECT_GT(CountNear(*map, {0x5b, 0xbe, 0x4a}), enough) << "no plant eater's plate";
    EXPECT_GT(CountNear(*map, {0xf2, 0xc2, 0x30}), enough) << "no omnivore's plate";
    EXPECT_GT(CountNear(*map, {0xf0, 0x7a, 0x2a}), enough) << "no meat eater's plate";
    EXPECT_GT(CountNear(*map, {0xff, 0xd5, 0x4a}, 12), 40) << "no taken-form ring";

    engine::SpritePtr card = Shoot("card", 5.0f, error);
    ASSERT_TRUE(card) << error;
    // The card's choose button: a green disc with a white check.
    EXPECT_GT(CountNear(*card, {0x4c, 0xd9, 0x64}, 16), 60) << "no choose button on the card";

    engine::SpritePtr cutscene = Shoot("cutscene", 7.5f, error);
    ASSERT_TRUE(cutscene) << error;
    glm::ivec3 corner = testing_support::PixelAt(*cutscene, {4, 4});
    EXPECT_LT(CountNear(*cutscene, corner, 8) * 10, (kWidth / 2) * (kHeight / 2) * 9) << "the cutscene is one colour";
}

}  // namespace
