// `ostrel --validate` as a content author runs it: clean on the game's own
// content, and on a copy with one broken creature template the mistake is
// named with its file and node and the run fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/assets/Assets.h"
#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGameProcess;

struct ValidateContent : ::testing::Test {
    void SetUp() override {
        if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no ostrel binary beside the test";
    }
};

TEST_F(ValidateContent, TheGamesOwnContentIsClean) {
    auto run = RunGameProcess("--validate", "ostrel_validate_clean");
    EXPECT_EQ(run.code, 0) << run.output;
    EXPECT_NE(run.output.find("Content is clean"), std::string::npos) << run.output;
}

TEST_F(ValidateContent, ABrokenCreatureTemplateIsNamedWithFileAndNodeAndFailsTheRun) {
    const fs::path copy = fs::path(::testing::TempDir()) / "ostrel_validate_broken_content";
    fs::remove_all(copy);
    fs::copy(engine::Assets::DefaultContentRoot(), copy, fs::copy_options::recursive);
    // The fox's player form with no health at all.
    std::ofstream(copy / "templates/creatures/player/carnivore_fox.json")
        << R"({"type": "Template", "base": "templates/creatures/forms/carnivore_fox", "name": "CarnivoreFox", "tag": "Player",
              "children": [{"name": "Food", "components": [{"type": "HealthComponent", "player": true, "maxHealth": 0}]}]})";

    for (const char* mode : {"--validate", "--headless --frames 2"}) {
        SCOPED_TRACE(mode);
        auto run = RunGameProcess(std::string(mode) + " --content '" + copy.string() + "'", "ostrel_validate_broken");
        EXPECT_EQ(run.code, 1) << run.output;
        EXPECT_NE(run.output.find("templates/creatures/player/carnivore_fox.json: node \"CarnivoreFox/Food\": "
                                  "HealthComponent maxHealth is 0"),
                  std::string::npos)
            << run.output;
        EXPECT_NE(run.output.find("1 problem(s) in the creature templates"), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("State changed to Gameplay"), std::string::npos) << "the game must not start";
    }
}

}  // namespace
