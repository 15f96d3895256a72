// The game's --input flag, run as a process: a script it cannot play stops the
// start with exit code 2 and a message that places the mistake.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/GameProcess.h"

namespace {

namespace fs = std::filesystem;
using testing_support::RunGameProcess;

TEST(InputFlag, TheGameRefusesAScriptItCannotPlayAndPlaysAGoodOne) {
    if (!fs::exists(testing_support::GameBinary())) GTEST_SKIP() << "no ostrel binary beside the test";
    const std::string dir = ::testing::TempDir() + "ostrel_input_flag_scripts/";
    fs::create_directories(dir);
    struct Case {
        const char* name;
        const char* file;
        const char* text;  // nullptr: the file is not written
        int code;
        const char* message;  // after the file's path; empty: none expected
    } cases[] = {
        {"unknown event type", "typo.json", "{\"events\": [\n  {\"time\": 0.5, \"type\": \"tapp\", \"x\": 1, \"y\": 1}\n]}", 2,
         ":2:17: events[0].type: unknown event type 'tapp'"},
        {"number too large", "huge.json", R"({"events": [{"time": 0, "type": "tap", "x": 1e400, "y": 0}]})", 2,
         ":1:45: not valid JSON: number overflow"},
        {"no such file", "absent.json", nullptr, 2, ": cannot open the input script"},
        {"a good script", "good.json",
         R"({"events": [{"time": 0, "type": "tap", "x": 540, "y": 960}, {"time": 0.02, "type": "keyDown", "key": "Space"}]})",
         0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = dir + c.file;
        fs::remove(path);
        if (c.text) std::ofstream(path) << c.text;
        auto r = RunGameProcess("--headless --frames 3 --seed 1 --input '" + path + "'", "ostrel_input_flag");
        EXPECT_EQ(r.code, c.code) << r.output;
        if (*c.message) {
            EXPECT_NE(r.output.find(path + c.message), std::string::npos) << r.output;
        }
    }
}

}  // namespace
