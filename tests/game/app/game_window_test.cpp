// The game in a real window under Xvfb, shot as a player sees it: the first
// stage after a walk, the progress bar part way, and the menu, defeat and
// completed screens with what must be on them. Places are pixels of a
// 540x960 window from its top left corner (the canvas is 1920 units tall,
// so one pixel is two canvas units).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/Screenshots.h"

namespace {

using testing_support::PixelBox;
using testing_support::ShareNear;

constexpr int kWidth = 540, kHeight = 960;

// The palette of the screens (content/ui/style.json) as the window draws it.
constexpr uint32_t kPrimary = 0x35b86b, kDanger = 0xe5544d, kSurface = 0xfbf6ea, kInk = 0x2a2f3d,
                   kInkMuted = 0x7a7f8c, kOmnivore = 0xf9c738, kWhite = 0xffffff;

// A data folder of its own, emptied; with `record` the saved player record in it.
std::string DataDir(const std::string& name, const std::string& record = "") {
    const std::filesystem::path dir = std::filesystem::path(testing::TempDir()) / ("game_window_" + name + "_data");
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    if (!record.empty()) {
        std::string quoted;
        for (char c : record) quoted += c == '"' ? std::string("\\\"") : std::string(1, c);
        std::ofstream(dir / "prefs.json") << R"({"saveKey": ")" << quoted << R"("})";
    }
    return dir.string();
}

engine::SpritePtr ShootGame(const std::string& name, const std::string& arguments, const std::string& record = "") {
    std::string error;
    engine::SpritePtr shot = testing_support::ShootUnderXvfb(
        "game_window_" + name, "--content '" OSTREL_SOURCE_DIR "/content' --data-dir '" + DataDir(name, record) + "' " + arguments,
        kWidth, kHeight, error);
    EXPECT_TRUE(shot) << error;
    return shot;
}

engine::SpritePtr ShootScreen(const std::string& screen, float seconds) {
    std::string error;
    engine::SpritePtr shot = testing_support::ShootUnderXvfb(
        "game_window_screen_" + screen, screen + " --seconds " + std::to_string(seconds) + " --data-dir '" + DataDir(screen) + "'",
        kWidth, kHeight, error, "screen_shot");
    EXPECT_TRUE(shot) << error;
    return shot;
}

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        if (std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
        if (!std::filesystem::exists(testing_support::BuildDir() / "screen_shot")) GTEST_SKIP() << "no screen_shot binary";
    }
};

// The share of sampled pixels that differ clearly between two pictures.
float ShareChanged(const engine::Sprite& a, const engine::Sprite& b) {
    int changed = 0, all = 0;
    for (int y = 0; y < a.height; y += 4)
        for (int x = 0; x < a.width; x += 4) {
            const glm::ivec3 d = glm::abs(testing_support::PixelAt(a, {float(x), float(y)}) -
                                          testing_support::PixelAt(b, {float(x), float(y)}));
            changed += d.x + d.y + d.z > 96;
            ++all;
        }
    return float(changed) / float(all);
}

TEST_F(GameWindow, TenSecondsOfWalkingShowTheStageAroundAPlayerWhoMoved) {
    const std::string walk = R"({"events": [{"time": 1.0, "type": "axes", "x": 0.4, "y": 1, "duration": 10}]})";
    const std::string script = testing::TempDir() + "game_window_walk.json";
    std::ofstream(script) << walk;
    engine::SpritePtr walked = ShootGame("walked", "--seed 4 --seconds 11.5 --input '" + script + "'");
    engine::SpritePtr stood = ShootGame("stood", "--seed 4 --seconds 11.5");
    ASSERT_TRUE(walked && stood);

    const auto counts = testing_support::ColourCounts(*walked);
    EXPECT_LT(testing_support::LargestColourShare(counts), 0.9f) << "nine tenths of the picture is one colour";
    EXPECT_GE(counts.size(), 8u) << "too few colours for ground, scenery and creatures";
    // The camera follows the player: after a walk of some tens of metres the
    // scenery around it is another than around a player who stood still
    // (where only the creatures moved).
    EXPECT_GT(ShareChanged(*walked, *stood), 0.12f) << "the walk left the picture nearly as it was";
}

TEST_F(GameWindow, TheProgressBarShowsTheSavedProgressInTheFormsColour) {
    // Half of the first stage's 40 points: the bar fills from 0.15 to 0.575
    // of its track in the mouse's (an omnivore's) colour, the rest is track.
    engine::SpritePtr shot =
        ShootGame("progress", "--seed 4 --seconds 2",
                  R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentStage": "stages/meadow_0", "CurrentProgress": 20})");
    ASSERT_TRUE(shot);
    EXPECT_GT(ShareNear(*shot, {160, 80, 230, 96}, kOmnivore), 0.9f) << "no fill at the start of the bar";
    EXPECT_LT(ShareNear(*shot, {330, 80, 380, 96}, kOmnivore), 0.05f) << "the fill runs past half the bar";
    // The percentage is written over the fill's end: it breaks the colour there.
    EXPECT_LT(ShareNear(*shot, {252, 80, 288, 96}, kOmnivore), 0.85f) << "no percentage written on the bar";
}

TEST_F(GameWindow, TheScreensShowTheirTitlesTextsAndButtons) {
    struct Element {
        const char* what;
        PixelBox box;
        uint32_t colour;
        float atLeast;
    };
    struct Case {
        const char* screen;
        float seconds;
        std::vector<Element> elements;
    };
    const std::vector<Case> cases = {
        {"defeated", 2.0f,
         {{"the panel", {80, 300, 130, 540}, kSurface, 0.8f},
          {"the red cross badge", {225, 240, 255, 270}, kDanger, 0.8f},
          {"the title in red", {160, 370, 380, 410}, kDanger, 0.1f},
          {"the line under it", {135, 448, 405, 495}, kInkMuted, 0.03f},
          {"the retry button", {130, 565, 210, 630}, kPrimary, 0.8f},
          {"the retry label", {220, 585, 320, 612}, kWhite, 0.1f}}},
        {"completed", 5.0f,
         {{"the panel", {80, 75, 120, 195}, kSurface, 0.8f},
          {"the title in green", {125, 95, 415, 135}, kPrimary, 0.1f},
          {"the line under it", {150, 155, 390, 175}, kInkMuted, 0.03f},
          {"the restart button", {205, 720, 245, 820}, kPrimary, 0.8f},
          {"its play arrow", {262, 750, 285, 790}, kWhite, 0.5f}}},
        {"menu", 2.0f,
         {{"the world card", {100, 620, 440, 735}, kSurface, 0.8f},
          {"the world's name", {210, 340, 330, 372}, kInk, 0.1f},
          {"the settings button", {440, 40, 505, 60}, kSurface, 0.5f},
          {"its haptics tick", {455, 50, 490, 85}, kPrimary, 0.1f},
          {"the frame rate", {65, 52, 90, 68}, kWhite, 0.05f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        engine::SpritePtr shot = ShootScreen(c.screen, c.seconds);
        if (!shot) continue;
        for (const Element& e : c.elements)
            EXPECT_GE(ShareNear(*shot, e.box, e.colour), e.atLeast) << e.what << " is missing";
    }
}

}  // namespace
