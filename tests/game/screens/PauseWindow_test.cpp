// The pause screen in a real window, shot under Xvfb after the window lost
// its focus in the first stage (told again every half second: a busy machine
// may still be lifting the start's cover, which no pause interrupts).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "support/Screenshots.h"

namespace {

TEST(PauseWindow, ThePanelShowsResumeSettingsAndMenuWithTheirLabels) {
    if (std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    constexpr int kWidth = 360, kHeight = 640;
    const std::string script = testing::TempDir() + "pause_window.json";
    std::ofstream(script) << R"({"events": [{"time": 2.0, "type": "focusLost"}, {"time": 2.5, "type": "focusLost"},
        {"time": 3.0, "type": "focusLost"}]})";
    // A first launch, which goes straight into the first stage.
    const std::string data = testing::TempDir() + "pause_window_data";
    std::filesystem::remove_all(data);
    std::string error;
    engine::SpritePtr shot = testing_support::ShootUnderXvfb(
        "pause_window",
        "--frames 200 --seed 4 --input '" + script + "' --data-dir '" + data + "'",
        kWidth, kHeight, error);
    ASSERT_TRUE(shot) << error;

    // The canvas matches the height: a third of a unit a pixel. The buttons'
    // centres sit 305, 495 and 685 units under the top of the 860-unit panel.
    const float panelTop = kHeight * 0.5f + 430.0f / 3.0f;
    struct Button {
        const char* name;
        float centreUnits;
        bool primary;  // the focused Resume in the primary colour, the others raised white
    } buttons[] = {{"Resume", 305, true}, {"Settings", 495, false}, {"Menu", 685, false}};
    for (const Button& b : buttons) {
        const float y = panelTop - b.centreUnits / 3.0f;
        // The pill's face, clear of the label.
        glm::ivec3 face = testing_support::PixelAt(*shot, {kWidth * 0.5f - 75.0f, y});
        if (b.primary)
            EXPECT_TRUE(face.y > face.x + 40 && face.y > face.z + 20) << b.name << " is not green: " << face.x << ","
                                                                      << face.y << "," << face.z;
        else
            EXPECT_TRUE(face.x > 225 && face.y > 225 && face.z > 225) << b.name << " is not white: " << face.x << ","
                                                                      << face.y << "," << face.z;
        // The label: pixels across the middle that differ plainly from the face.
        int label = 0;
        for (int x = int(kWidth * 0.5f) - 50; x < int(kWidth * 0.5f) + 50; ++x) {
            glm::ivec3 c = testing_support::PixelAt(*shot, {float(x), y});
            label += std::abs(c.x - face.x) + std::abs(c.y - face.y) + std::abs(c.z - face.z) > 90;
        }
        EXPECT_GE(label, 6) << b.name << " has no label";
    }
    // Under the panel the frozen stage shows through the scrim, darkened.
    glm::ivec3 below = testing_support::PixelAt(*shot, {kWidth * 0.5f, 40.0f});
    EXPECT_LT(below.x + below.y + below.z, 3 * 140) << "no scrim over the stage";
}

}  // namespace
