// End-to-end runs of the game binary beside the test: the bot on the game's
// own content, recordings and their replays.
#include <gtest/gtest.h>

#include <fstream>
#include <cstdio>
#include <sstream>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::GameProcessResult;
using testing_support::RunGameProcess;

// A file that cannot be opened reads as an empty string, with no exception: streaming its buffer
// inserts no characters and only sets the fail bit of `text`.
std::string ReadFile(const fs::path& path) {
    std::ostringstream text;
    text << std::ifstream(path).rdbuf();
    return text.str();
}

fs::path Scratch(const std::string& name) {
    const fs::path dir = fs::path(::testing::TempDir()) / name;
    // Removes whatever an earlier run left under this name, so that no check below can pass on old
    // files. Call it before putting anything into the directory.
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// The "hashes" array of a replay's text.
std::string HashesOf(const std::string& replay) {
    // The slice runs from the key to the end of the text, so the seed, content and build fields in
    // front of it stay out of a comparison. Text without the key gives an empty string.
    const size_t at = replay.find("\"hashes\"");
    return at == std::string::npos ? std::string() : replay.substr(at);
}

}  // namespace

TEST(BotRun, BotCompletesTheFirstStageWithinTwoAndAHalfMinutesForThreeSeeds) {
    for (const char* seed : {"1", "2", "3"}) {
        SCOPED_TRACE(seed);
        // Each seed gets a directory of its own, so the save checked below was written by that
        // seed's run and not by the one before it.
        const std::string scratch = std::string("bot_stage_") + seed;
        Scratch(scratch);
        // 9000 frames are the two and a half minutes of the test's name at 60 frames a second:
        // 9000 / 60 = 150 seconds.
        GameProcessResult r = RunGameProcess(std::string("--headless --bot --frames 9000 --seed ") + seed, scratch);
        ASSERT_EQ(r.code, 0) << r.output;
        EXPECT_NE(r.output.find("State changed to Completed!"), std::string::npos) << r.output;
        const size_t at = r.output.find("Bot: stages completed ");
        // Must stop the test here: `at` is added to a pointer below, and npos would send that far
        // outside the output.
        ASSERT_NE(at, std::string::npos) << r.output;
        int stages = 0, deaths = 0, points = 0;
        // sscanf returns how many numbers it converted. Asking for all 3 keeps a reworded summary
        // line from leaving the zeros above to be judged as results.
        ASSERT_EQ(std::sscanf(r.output.c_str() + at, "Bot: stages completed %d, deaths %d, points %d", &stages, &deaths,
                              &points),
                  3)
            << r.output;
        // Deaths are parsed only to reach the points behind them. The bot may die on the way, as
        // long as it completes a stage and scores.
        EXPECT_GE(stages, 1) << r.output;
        EXPECT_GT(points, 0) << r.output;
        // The saved game was written and holds the player record.
        const std::string save = ReadFile(fs::path(::testing::TempDir()) / scratch / "data" / "prefs.json");
        EXPECT_NE(save.find("\"saveKey\""), std::string::npos) << save;
        EXPECT_NE(save.find("IsHapticsEnabled"), std::string::npos) << save;
    }
}

// Four runs share one directory: two recordings with the same seed, a replay of the first, and a
// replay of a copy with one input changed. The first recording must stay as written until the copy
// is made, since three later steps read it.
TEST(BotRun, RecordingReplaysWithMatchingHashesAndAChangedInputIsCaught) {
    const fs::path dir = Scratch("bot_replay");
    const std::string replay = (dir / "run.replay").string();
    GameProcessResult rec = RunGameProcess("--headless --bot --seed 7 --seconds 60 --record '" + replay + "'", "bot_replay/rec");
    ASSERT_EQ(rec.code, 0) << rec.output;
    // One hash is taken per simulated second, so 60 seconds must report 60 of them.
    ASSERT_NE(rec.output.find("60 hashes to"), std::string::npos) << rec.output;

    // The same seed and bot give the same game: the second recording's hashes are the first's.
    const std::string again = (dir / "again.replay").string();
    GameProcessResult rec2 = RunGameProcess("--headless --bot --seed 7 --seconds 60 --record '" + again + "'", "bot_replay/rec2");
    ASSERT_EQ(rec2.code, 0) << rec2.output;
    EXPECT_EQ(HashesOf(ReadFile(replay)), HashesOf(ReadFile(again)));

    // Played back without the bot, through the recorded input alone.
    GameProcessResult play = RunGameProcess("--headless --replay '" + replay + "'", "bot_replay/play");
    EXPECT_EQ(play.code, 0) << play.output;
    EXPECT_NE(play.output.find("replay matches, 60 seconds"), std::string::npos) << play.output;
    // The same binary made this recording from the same content, so the warning that
    // ReplayOfOtherContentSaysSo looks for must not appear.
    EXPECT_EQ(play.output.find("recorded on other content"), std::string::npos) << play.output;

    // One joystick push turned around early in the run.
    std::string text = ReadFile(replay);
    // Finds the first axes event of the recording. The search text ends with the comma, and the
    // writer puts no space after it, so the character that follows is the first one of the x
    // value.
    const size_t push = text.find("\"holdAxes\",");
    ASSERT_NE(push, std::string::npos) << text.substr(0, 400);
    const size_t x = push + std::string("\"holdAxes\",").size();
    // Flips the sign of x in the text alone: "-0.5" becomes "0.5", and "0.5" becomes "-0.5". The
    // rest of the recording, hashes included, stays as it was, so the game now has to drift away
    // from them.
    if (text[x] == '-') text.erase(x, 1);
    else text.insert(x, 1, '-');
    const std::string changed = (dir / "changed.replay").string();
    // The temporary stream is destroyed at the end of this statement, which flushes and closes the
    // file before the next process opens it.
    std::ofstream(changed) << text;
    GameProcessResult diverged = RunGameProcess("--headless --replay '" + changed + "'", "bot_replay/changed");
    // Exit code 1 stands for a replay that ran but differed. Refused flags and an unreadable
    // replay exit with 2, as the last test expects.
    EXPECT_EQ(diverged.code, 1) << diverged.output;
    EXPECT_NE(diverged.output.find("changed.replay: the game differs from the recording at second "), std::string::npos)
        << diverged.output;
}

// A run on a gamepad: the stick steers the player and a button goes down and
// up; played back, the recording moves the player the same way.
TEST(BotRun, PadRunReplaysWithMatchingHashes) {
    const fs::path dir = Scratch("bot_pad");
    const std::string script = (dir / "pad.json").string();
    // The button goes down at 2.0 and up at 2.2 while the first stick push (1.5 to 3.0) is still
    // held. The second push ends at 3.2 + 1.0 = 4.2, inside the 5 second run.
    std::ofstream(script) << R"({"events": [{"time": 0, "type": "padConnect"},
        {"time": 1.5, "type": "stick", "x": 0.9, "y": 0.4, "duration": 1.5},
        {"time": 2.0, "type": "padDown", "button": "X"}, {"time": 2.2, "type": "padUp", "button": "X"},
        {"time": 3.2, "type": "stick", "x": -0.1, "y": -1.0, "duration": 1.0}]})";
    const std::string replay = (dir / "pad.replay").string();
    GameProcessResult rec = RunGameProcess("--headless --seed 5 --seconds 5 --input '" + script + "' --record '" + replay + "'",
                                           "bot_pad/rec");
    ASSERT_EQ(rec.code, 0) << rec.output;
    const std::string text = ReadFile(replay);
    // The stick's 0.9 is looked for as 0.8999 because the nearest float is about 0.89999998, and
    // the recording writes the digits of the float.
    for (const char* change : {"\"movePadStick\",0.8999", "\"pressPad\",\"X\"", "\"releasePad\",\"X\""})
        EXPECT_NE(text.find(change), std::string::npos) << change << "\n" << text.substr(0, 600);
    GameProcessResult play = RunGameProcess("--headless --replay '" + replay + "'", "bot_pad/play");
    EXPECT_EQ(play.code, 0) << play.output;
    EXPECT_NE(play.output.find("replay matches, 5 seconds"), std::string::npos) << play.output;
}

TEST(BotRun, ReplayOfOtherContentSaysSo) {
    const fs::path dir = Scratch("bot_other");
    const std::string replay = (dir / "run.replay").string();
    GameProcessResult rec = RunGameProcess("--headless --bot --seed 3 --seconds 2 --record '" + replay + "'", "bot_other/rec");
    ASSERT_EQ(rec.code, 0) << rec.output;
    std::string text = ReadFile(replay);
    for (const std::string key : {"\"content\": \"", "\"build\": \""}) {
        const size_t at = text.find(key);
        ASSERT_NE(at, std::string::npos) << text.substr(0, 200);
        // Sixteen characters are replaced by sixteen, starting just after the value's opening
        // quote, so the closing quote keeps its place and the text is still valid JSON.
        text.replace(at + key.size(), 16, "0000000000000000");
    }
    std::ofstream(replay) << text;
    GameProcessResult play = RunGameProcess("--headless --replay '" + replay + "'", "bot_other/play");
    // Only the two messages are checked here, one for each altered field; the exit code is left
    // open.
    EXPECT_NE(play.output.find("recorded on other content (content 0000000000000000"), std::string::npos) << play.output;
    EXPECT_NE(play.output.find("recorded by another build of the game (build 0000000000000000"), std::string::npos) << play.output;
}

TEST(BotRun, TenMinutesOfPlayWithoutAnErrorLine) {
    const fs::path dir = Scratch("bot_soak");
    // Errors go to standard error alone; so do the sanitizers' reports.
    std::ostringstream line;
    // The command is put together here because this test needs the two output streams in separate
    // files. The single quotes keep a path with spaces as one shell argument.
    line << "'" << testing_support::GameBinary().string() << "' --data-dir '" << (dir / "data").string()
         << "' --headless --bot --seed 11 --seconds 600 --frame-delta 0.05 >'" << (dir / "out").string() << "' 2>'"
         << (dir / "err").string() << "'";
    const std::string command = line.str();
    // std::system returns only when the game has ended, so both files are complete when they are
    // read. A status of 0 means that the shell ran and the game exited with 0.
    const int status = std::system(command.c_str());
    const std::string out = ReadFile(dir / "out"), err = ReadFile(dir / "err");
    EXPECT_EQ(status, 0) << out << err;
    EXPECT_EQ(err, "") << command;
    // 600 seconds in steps of 0.05 are 600 / 0.05 = 12000 frames.
    EXPECT_NE(out.find("Ran 12000 frames, 600 simulated seconds"), std::string::npos) << out;
    EXPECT_NE(out.find("Bot: stages completed "), std::string::npos) << out;
}

TEST(BotRun, ReplayAndRecordFlagsNeedAHeadlessRunOfTheGame) {
    const struct {
        const char* arguments;
        const char* message;
    } cases[] = {
        {"--record x.replay --frames 1", "--record: runs headless only"},
        {"--headless --replay x.replay --bot", "--replay: plays recorded input; it cannot be combined with --bot"},
        {"--headless --record x.replay --demo", "--record: records the game, not a demo"},
    };
    // Each case breaks one rule: recording without --headless, a replay steered by the bot as
    // well, and a recording of a demo. All must end with code 2 and a message that names the flag
    // at fault.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        GameProcessResult r = RunGameProcess(c.arguments, "bot_flags");
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.output.find(c.message), std::string::npos) << r.output;
    }
    GameProcessResult missing = RunGameProcess("--headless --replay /nonexistent/run.replay", "bot_flags");
    // A replay that cannot be read ends with the same code as a bad flag, not with the 1 of a
    // replay that differs.
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.output.find("/nonexistent/run.replay: cannot read the replay"), std::string::npos) << missing.output;
}
