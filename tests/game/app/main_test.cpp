// The game process as a user starts it from the command line.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/GameProcess.h"

namespace {

using testing_support::RunGameProcess;

// Every test in this fixture is skipped, not failed, when the game binary has not been built.
struct GameProcess : ::testing::Test {
    void SetUp() override {
        if (!std::filesystem::exists(testing_support::GameBinary())) GTEST_SKIP() << "no ostrel binary beside the test";
    }
};

TEST_F(GameProcess, VerbosePrintsTheDebugLinesOfTheStartAndOnlyThen) {
    // Matched as substrings, so whatever follows each prefix is free to vary; the last entry also
    // pins the 1080x1920 screen used when no size is passed.
    const char* debugLines[] = {"Content: ", "Saved game: ", "Headless: screen 1080x1920, frame step"};
    auto quiet = RunGameProcess("--headless --frames 2 --seed 3", "ostrel_main_quiet");
    // Same frame count and seed as the quiet run, leaving --verbose as the one switch that can
    // explain a difference.
    auto verbose = RunGameProcess("--headless --frames 2 --seed 3 --verbose", "ostrel_main_verbose");
    EXPECT_EQ(quiet.code, 0) << quiet.output;
    EXPECT_EQ(verbose.code, 0) << verbose.output;
    for (const char* line : debugLines) {
        EXPECT_EQ(quiet.output.find(line), std::string::npos) << quiet.output;
        EXPECT_NE(verbose.output.find(line), std::string::npos) << verbose.output;
    }
}

}  // namespace
