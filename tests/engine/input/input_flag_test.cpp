// The game's --input flag, run as a process: a script it cannot play stops the
// start with exit code 2 and a message that places the mistake.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

struct RunResult {
    int code = -1;
    std::string output;
};

RunResult RunGame(const std::string& script) {
    const fs::path exe = fs::read_symlink("/proc/self/exe").parent_path() / "ostrel";
    const fs::path dir = fs::path(::testing::TempDir()) / "ostrel_input_flag";
    fs::create_directories(dir);
    const std::string log = (dir / "run.log").string();
    std::ostringstream command;
    command << '\'' << exe.string() << "' --headless --frames 3 --seed 1 --data-dir '" << (dir / "data").string()
            << "' --input '" << script << "' >'" << log << "' 2>&1";
    RunResult r;
    int status = std::system(command.str().c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    r.output = text.str();
    return r;
}

TEST(InputFlag, TheGameRefusesAScriptItCannotPlayAndPlaysAGoodOne) {
    if (!fs::exists(fs::read_symlink("/proc/self/exe").parent_path() / "ostrel"))
        GTEST_SKIP() << "no ostrel binary beside the test";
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
        RunResult r = RunGame(path);
        EXPECT_EQ(r.code, c.code) << r.output;
        if (*c.message) {
            EXPECT_NE(r.output.find(path + c.message), std::string::npos) << r.output;
        }
    }
}

}  // namespace
