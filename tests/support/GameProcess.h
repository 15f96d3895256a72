#pragma once
// Runs the game binary built beside the test as a child process and keeps
// what it printed, for tests of what a user sees from the command line.
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace testing_support {

struct GameProcessResult {
    int code = -1;  // the exit code, or 128 + the signal that ended it
    std::string output;  // stdout and stderr together
};

inline std::filesystem::path GameBinary() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path() / "ostrel";
}

// `arguments` and `environment` (words for env(1), such as "-u DISPLAY X=1")
// are shell words; the saved game goes to a folder of its own under `scratch`.
inline GameProcessResult RunGameProcess(const std::string& arguments, const std::string& scratch,
                                        const std::string& environment = "") {
    namespace fs = std::filesystem;
    const fs::path dir = fs::path(::testing::TempDir()) / scratch;
    fs::create_directories(dir);
    const std::string log = (dir / "run.log").string();
    const std::string command = "env " + environment + " '" + GameBinary().string() + "' --data-dir '" +
                                (dir / "data").string() + "' " + arguments + " >'" + log + "' 2>&1";
    GameProcessResult r;
    const int status = std::system(command.c_str());
    r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    std::ostringstream text;
    text << std::ifstream(log).rdbuf();
    r.output = "$ " + command + "\n" + text.str();
    return r;
}

}  // namespace testing_support
