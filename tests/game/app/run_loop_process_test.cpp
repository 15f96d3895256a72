#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "support/GameProcess.h"

namespace {

using Json = nlohmann::json;

// The game binary on the game's own content, one process a step, the saved
// game carried from step to step in one data folder, each step driven by an
// input script.
struct RunLoopProcess : ::testing::Test {
    const std::string scratch = "run_loop_process";
    std::filesystem::path dir = std::filesystem::path(::testing::TempDir()) / scratch;
    void SetUp() override { std::filesystem::remove_all(dir); }

    testing_support::GameProcessResult Step(const std::string& name, const std::string& events, int frames) {
        std::filesystem::create_directories(dir);
        const std::string script = (dir / (name + ".json")).string();
        std::ofstream(script) << R"({"events": [)" << events << "]}";
        return testing_support::RunGameProcess("--headless --seed 7 --frames " + std::to_string(frames) +
                                                   " --content '" OSTREL_SOURCE_DIR "/content' --input '" + script + "'",
                                               scratch);
    }
    // The player record as saved, read with a plain JSON parser.
    Json Saved() const {
        std::ifstream in(dir / "data" / "prefs.json");
        Json prefs = Json::parse(in);
        return Json::parse(prefs.at("saveKey").get<std::string>());
    }
};

// Whether `lines` appear in `output` in this order.
::testing::AssertionResult InOrder(const std::string& output, const std::vector<std::string>& lines) {
    size_t at = 0;
    for (const std::string& line : lines) {
        const size_t found = output.find(line + "\n", at);
        if (found == std::string::npos) return ::testing::AssertionFailure() << "no \"" << line << "\" after offset " << at << " in\n" << output;
        at = found + line.size();
    }
    return ::testing::AssertionSuccess();
}

TEST_F(RunLoopProcess, FirstLaunchPlaysAtOnceF1EndsTheRunAndTheNextStartShowsTheMenuWhoseWorldStartsBehindTheFade) {
    // First launch: world 0 at once, a walk, then F1.
    auto first = Step("first", R"({"time": 0.5, "type": "axes", "x": 0, "y": 1, "duration": 2},
                                   {"time": 3.0, "type": "keyDown", "key": "F1"})",
                      300);
    ASSERT_EQ(first.code, 0) << first.output;
    EXPECT_TRUE(InOrder(first.output, {"1 - Should init starting params! 2", "Saving game initial params!",
                                       "Applied global data from evolution data!", "State changed to Loading!",
                                       "State changed to Gameplay!", "State changed to Defeated!", "Restarting!"}));
    EXPECT_EQ(first.output.find("Increasing playthrough count"), std::string::npos);
    Json saved = Saved();
    EXPECT_EQ(saved["IsFirstLaunch"], false);
    EXPECT_EQ(saved["IsSkippingMenu"], false);
    EXPECT_EQ(saved["LevelsTotal"], 1);
    EXPECT_EQ(saved["PlaythroughCount"], 0);
    EXPECT_EQ(saved["CurrentStage"], nullptr);  // the full restart cleared the run
    EXPECT_EQ(saved["CurrentProgress"], 0.0);
    ASSERT_EQ(saved["EvolutionSaveFiles"].size(), 2u);  // one slot for each world of the content
    EXPECT_EQ(saved["EvolutionSaveFiles"][0]["Stage"], "stages/meadow_0");
    EXPECT_EQ(saved["EvolutionSaveFiles"][1]["Stage"], "stages/taiga_0");

    // Started again: the menu shows and stays until world 0's card is tapped
    // (the centre of the list), then play begins a second later, behind the fade.
    auto menu = Step("menu", "", 120);
    ASSERT_EQ(menu.code, 0) << menu.output;
    EXPECT_EQ(menu.output.find("State changed to"), std::string::npos) << menu.output;
    EXPECT_EQ(menu.output.find("Should init starting params"), std::string::npos);

    auto tap = Step("tap", R"({"time": 1.0, "type": "tap", "x": 540, "y": 870})", 180);
    ASSERT_EQ(tap.code, 0) << tap.output;
    EXPECT_TRUE(InOrder(tap.output, {"Applied global data from evolution data!", "Meadow is launched!",
                                     "State changed to Loading!", "State changed to Gameplay!"}));
    saved = Saved();
    EXPECT_EQ(saved["LastWorld"], 0);
    EXPECT_EQ(saved["CurrentStage"], "stages/meadow_0");
    EXPECT_EQ(saved["PlayerCreature"], "creatures/omnivore_mouse");
    EXPECT_EQ(saved["CurrentProgress"], 0.0);
    EXPECT_EQ(saved["IsSkippingMenu"], false);
}

}  // namespace
