#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/FileText.h"
#include "support/Screenshots.h"

namespace {

using testing_support::PixelBox;

// What a gallery picture must show: lines its run logs, and palette colours
// of the screens' look (content/ui/style.json) that must cover a share of it.
struct Expected {
    std::vector<std::string> logLines;
    std::vector<uint32_t> colours;
    float largestShare = 0.8f;  // of one colour: more is a blank picture
};

// The kind of a picture from its name: menu, <world>_first_stage, ...
Expected ExpectedFor(const std::string& name) {
    const uint32_t surface = 0xfbf6ea, primary = 0x35b86b, danger = 0xe5544d;
    auto endsWith = [&](const std::string& tail) {
        return name.size() >= tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0;
    };
    if (name == "menu") return {{}, {surface}};
    if (name == "completed") return {{"State changed to Completed!"}, {surface, primary}};
    if (name == "defeated") return {{"State changed to Defeated!"}, {surface, danger, primary}};
    if (endsWith("_stage")) return {{"State changed to Gameplay!", "Bot: "}, {}};
    if (endsWith("_map")) return {{"State changed to Completed!"}, {}};
    // The demos stand on a plain meadow that fills most of the picture.
    if (name == "team" || name == "demolition") return {{}, {}, 0.97f};
    return {};
}

// The gallery script takes every picture it lists in a real window; each one
// is there, not blank, and shows what its moment must show.
TEST(Gallery, EveryPictureOfTheGalleryIsTakenAndShowsItsMoment) {
    if (const std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    const std::filesystem::path out = testing::TempDir() + "gallery";
    std::filesystem::remove_all(out);
    const std::string command = "tools/gallery.sh --build '" + testing_support::BuildDir().string() +
                                "' --seconds 4 '" + out.string() + "' >'" + out.string() + ".log' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0) << command << "\n" << testing_support::FileText(out.string() + ".log");

    std::istringstream list(testing_support::FileText(out / "gallery.md"));
    std::map<std::string, bool> seen;
    for (std::string line; std::getline(list, line);) {
        const size_t open = line.find('`'), close = line.find(".png`");
        ASSERT_NE(open, std::string::npos) << line;
        ASSERT_NE(close, std::string::npos) << line;
        const std::string name = line.substr(open + 1, close - open - 1);
        seen[name] = true;
        SCOPED_TRACE(name);
        std::string error;
        engine::SpritePtr shot = engine::ReadPng((out / (name + ".png")).string(), error);
        ASSERT_TRUE(shot) << error;
        const auto counts = testing_support::ColourCounts(*shot);
        const Expected expected = ExpectedFor(name);
        EXPECT_GE(counts.size(), 12u) << "too few colours: a blank or one-tone picture";
        EXPECT_LT(testing_support::LargestColourShare(counts), expected.largestShare);
        const std::string log = testing_support::FileText(out / (name + ".log"));
        for (const std::string& want : expected.logLines) EXPECT_NE(log.find(want), std::string::npos) << want;
        const PixelBox whole{0, 0, shot->width, shot->height};
        for (uint32_t colour : expected.colours)
            EXPECT_GT(testing_support::ShareNear(*shot, whole, colour, 24), 0.002f) << std::hex << colour;
    }
    // Every world's first and last stage and its map, and the screens.
    for (const auto& entry : std::filesystem::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/content/worlds")) {
        const std::string world = entry.path().stem().string();
        for (const char* moment : {"_first_stage", "_last_stage", "_map"})
            EXPECT_TRUE(seen.count(world + moment)) << world + moment;
    }
    for (const char* name : {"menu", "fight", "team", "demolition", "completed", "defeated"}) EXPECT_TRUE(seen.count(name)) << name;
}

}  // namespace
