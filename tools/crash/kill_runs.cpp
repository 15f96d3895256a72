// Kills the game with SIGKILL at a random moment of a run, again and again,
// and checks after each kill that the next start reads the saved game: the
// data folder's prefs.json parses, its player record parses and holds a
// progress the game could have saved (0 up to the stage maximum), and a short
// start on it reports no unreadable save, moves nothing aside and carries the
// run's progress on: the record after that start holds the stage, progress and
// world records the killed run had saved.
//
//   kill_runs --game build/release/ostrel --content content --count 200 [--bot] [--seed N] [--data-dir DIR]
//   kill_runs --writer build/release/save_counter --count 1000 [--seed N] [--data-dir DIR]
//
// Each run of the game plays a loop that saves often: the menu's world card
// is tapped, play goes on for a while, F1 ends the run and the menu comes back.
// With --bot the autoplay bot plays instead, each run from where the last kill
// left the save, so kills land in play, at stage ends, on the map, in the
// cutscene and in later stages and worlds.
// With --writer the program killed is save_counter, which saves a counter as
// fast as the disk lets it, so most kills land in the middle of a write; it
// prints each value once saved, and after each kill the file must hold that
// value or the next one (the write in flight may have reached its rename),
// whole, and the next start must read the same value.
// Exit 0 when every start read its save; 1 with the first failure named.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tools/crash/CounterValue.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    std::string game;
    std::string writer;
    std::string content = "content";
    std::string dataDir;
    int count = 200;
    unsigned long long seed = 1;
    bool bot = false;
};

bool ParseOptions(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string flag = argv[i];
        if (flag == "--bot") {
            o.bot = true;
            continue;
        }
        if (i + 1 >= argc) return false;
        const std::string value = argv[++i];
        try {
            if (flag == "--game") o.game = value;
            else if (flag == "--writer") o.writer = value;
            else if (flag == "--content") o.content = value;
            else if (flag == "--data-dir") o.dataDir = value;
            else if (flag == "--count") o.count = std::stoi(value);
            else if (flag == "--seed") o.seed = std::stoull(value);
            else return false;
        } catch (const std::exception&) {
            std::cerr << "kill_runs: " << flag << ": not a number: " << value << "\n";
            return false;
        }
    }
    return o.game.empty() != o.writer.empty() && o.count > 0 && !(o.bot && o.game.empty());
}

// Starts the game; returns its process id.
pid_t Launch(const std::vector<std::string>& args, const fs::path& log) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    if (FILE* out = std::freopen(log.c_str(), "w", stdout)) (void)out;
    dup2(fileno(stdout), fileno(stderr));
    execv(argv[0], argv.data());
    _exit(127);
}

// The player record in prefs.json, or null when there is none (or it is unreadable).
nlohmann::json SavedRecord(const fs::path& prefsFile) {
    std::ifstream in(prefsFile);
    if (!in) return nullptr;
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json prefs = nlohmann::json::parse(text.str(), nullptr, false);
    if (prefs.is_discarded() || !prefs.is_object() || !prefs.contains("saveKey") || !prefs["saveKey"].is_string())
        return nullptr;
    nlohmann::json record = nlohmann::json::parse(prefs["saveKey"].get<std::string>(), nullptr, false);
    return record.is_discarded() || !record.is_object() ? nlohmann::json(nullptr) : record;
}

// Empty when `after` (the record after a start) still holds the progress of
// `before` (the record the killed run left), else what the start lost. A
// first launch starts world 0 afresh, so only a later start is held to it.
std::string CheckCarriedOn(const nlohmann::json& before, const nlohmann::json& after) {
    if (before.is_null() || before.value("IsFirstLaunch", true)) return "";
    if (after.is_null()) return "the record is gone after the next start";
    for (const char* key : {"CurrentStage", "CurrentProgress", "EvolutionSaveFiles", "LevelsTotal", "PlaythroughCount"})
        if (before.value(key, nlohmann::json()) != after.value(key, nlohmann::json()))
            return std::string("the next start changed ") + key + " from " + before.value(key, nlohmann::json()).dump() +
                   " to " + after.value(key, nlohmann::json()).dump();
    return "";
}

// Files the store moved aside as unreadable.
int BrokenFiles(const fs::path& dataDir) {
    int count = 0;
    for (const auto& entry : fs::directory_iterator(dataDir))
        count += entry.path().filename().string().rfind("prefs.json.broken-", 0) == 0;
    return count;
}

// Empty when the saved game is sound, else what is wrong with it.
// `levels` gets the record's LevelsTotal: every F1 of the loop counts one
// more level and saves it, so a save read back never holds fewer than the
// one read after the kill before.
std::string CheckSave(const fs::path& prefsFile, double& levels) {
    if (!fs::exists(prefsFile)) return "";  // killed before the first save: a first launch again
    std::ifstream in(prefsFile);
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json prefs = nlohmann::json::parse(text.str(), nullptr, false);
    if (prefs.is_discarded() || !prefs.is_object()) return prefsFile.string() + " is not a JSON object";
    if (!prefs.contains("saveKey")) return "";  // nothing saved yet
    if (!prefs["saveKey"].is_string()) return prefsFile.string() + ": saveKey is not a string";
    nlohmann::json record = nlohmann::json::parse(prefs["saveKey"].get<std::string>(), nullptr, false);
    if (record.is_discarded() || !record.is_object()) return prefsFile.string() + ": saveKey holds no JSON record";
    for (const char* key : {"CurrentProgress", "MaximumProgress", "IsFirstLaunch", "EvolutionSaveFiles"})
        if (!record.contains(key)) return prefsFile.string() + ": the record has no " + key;
    if (!record["LevelsTotal"].is_number()) return prefsFile.string() + ": LevelsTotal is not a number";
    levels = record["LevelsTotal"].get<double>();
    const double progress = record["CurrentProgress"].get<double>();
    const double maximum = record["MaximumProgress"].get<double>();
    if (progress < 0.0 || (maximum > 0.0 && progress > maximum))
        return prefsFile.string() + ": CurrentProgress " + std::to_string(progress) + " is no progress of a stage of " +
               std::to_string(maximum);
    return "";
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The last whole line of the writer's log: the last value it saw saved, or
// `otherwise` when it printed none.
long long LastPrinted(const fs::path& log, long long otherwise) {
    std::istringstream lines(ReadText(log));
    std::string line;
    long long last = otherwise;
    while (std::getline(lines, line))
        if (!lines.eof()) last = std::stoll(line);  // a line cut by the kill has no newline
    return last;
}

// The counter in the writer's prefs.json, or -1 with `problem` set.
long long StoredCounter(const fs::path& prefsFile, std::string& problem) {
    if (!fs::exists(prefsFile)) return 0;
    nlohmann::json prefs = nlohmann::json::parse(ReadText(prefsFile), nullptr, false);
    if (prefs.is_discarded() || !prefs.is_object()) {
        problem = prefsFile.string() + " is not a JSON object";
        return -1;
    }
    if (!prefs.contains("counter")) return 0;
    const long long n = prefs["counter"].is_string() ? crash_tools::CounterOf(prefs["counter"].get<std::string>()) : -1;
    if (n < 0) problem = prefsFile.string() + ": counter holds no whole value";
    return n;
}

int KillWriter(const Options& o, const fs::path& dir) {
    const fs::path data = dir / "data";
    const fs::path prefs = data / "prefs.json";
    std::mt19937_64 random(o.seed);
    std::uniform_int_distribution<int> moment(2000, 30000);  // microseconds: a start takes about 1 ms, a save less
    long long stored = 0;
    int midWrite = 0;
    for (int i = 0; i < o.count; ++i) {
        const pid_t pid = Launch({o.writer, data.string()}, dir / "run.log");
        std::this_thread::sleep_for(std::chrono::microseconds(moment(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (WIFEXITED(status)) {
            std::cerr << "kill " << i + 1 << ": save_counter ended by itself with code " << WEXITSTATUS(status) << "\n";
            return 1;
        }
        midWrite += fs::exists(prefs.string() + ".tmp");
        const long long printed = LastPrinted(dir / "run.log", stored);
        std::string problem;
        const long long now = StoredCounter(prefs, problem);
        if (now < 0) {
            std::cerr << "kill " << i + 1 << ": " << problem << "\n";
            return 1;
        }
        if (now != printed && now != printed + 1) {
            std::cerr << "kill " << i + 1 << ": the file holds counter " << now << " but " << printed
                      << " was the last save that returned\n";
            return 1;
        }
        // The next start reads the same value.
        const pid_t check = Launch({o.writer, data.string(), "--check"}, dir / "start.log");
        waitpid(check, &status, 0);
        const std::string said = ReadText(dir / "start.log");
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || std::stoll("0" + said) != now) {
            std::cerr << "kill " << i + 1 << ": the next start did not read counter " << now << ":\n" << said;
            return 1;
        }
        stored = now;
    }
    std::cout << "kill_runs: " << o.count << " kills of save_counter, " << midWrite
              << " in the middle of a write; every file whole and current, last counter " << stored << "\n";
    std::cout << o.count << " passed, 0 failed\n";
    if (o.dataDir.empty()) fs::remove_all(dir);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseOptions(argc, argv, o)) {
        std::cerr << "usage: kill_runs (--game PATH [--content DIR] [--bot] | --writer PATH) [--count N>0] [--seed N] [--data-dir DIR]\n";
        return 2;
    }
    const fs::path dir = o.dataDir.empty() ? fs::temp_directory_path() / ("kill_runs_" + std::to_string(getpid()))
                                           : fs::path(o.dataDir);
    fs::remove_all(dir);
    fs::create_directories(dir / "data");
    if (!o.writer.empty()) return KillWriter(o, dir);
    const fs::path script = dir / "loop.json";
    {
        std::ofstream s(script);
        s << R"({"events": [)";
        for (int k = 0; k < 40; ++k) {
            const double t = 1.0 + 3.0 * k;
            s << (k ? "," : "") << R"({"time": )" << t << R"(, "type": "tap", "x": 540, "y": 870},)"
              << R"({"time": )" << t + 1.5 << R"(, "type": "axes", "x": 0.3, "y": 1, "duration": 0.8},)"
              << R"({"time": )" << t + 2.5 << R"(, "type": "keyDown", "key": "F1"},)"
              << R"({"time": )" << t + 2.6 << R"(, "type": "keyUp", "key": "F1"})";  // else F1 stays held
        }
        s << "]}";
    }
    std::vector<std::string> run = {o.game, "--headless", "--seconds", "120", "--content", o.content,
                                    "--data-dir", (dir / "data").string(), "--input", script.string()};
    if (o.bot) run = {o.game, "--headless", "--bot", "--seconds", "3600", "--content", o.content,
                      "--data-dir", (dir / "data").string(), "--seed", ""};
    std::mt19937_64 random(o.seed);
    double levelsBefore = 0.0;
    // Milliseconds of wall time: a start takes about 0.1 s, and the loop
    // plays a second of game time in about 0.1 s, so kills land all over
    // the first ten or so passes through menu, play and F1.
    // The bot plays a stage in about a second: its kills spread over more.
    std::uniform_int_distribution<int> moment(5, o.bot ? 4000 : 1500);
    int carried = 0;  // kills after which the next start was held to a saved run's progress
    for (int i = 0; i < o.count; ++i) {
        if (o.bot) run.back() = std::to_string(random() % 100000);
        const pid_t pid = Launch(run, dir / "run.log");
        std::this_thread::sleep_for(std::chrono::milliseconds(moment(random)));
        kill(pid, SIGKILL);
        int status = 0;
        waitpid(pid, &status, 0);
        if (!fs::exists(dir / "data" / "prefs.json") && levelsBefore > 0.0) {
            std::cerr << "kill " << i + 1 << ": the saved game is gone\n";
            return 1;
        }
        double levels = levelsBefore;
        if (std::string problem = CheckSave(dir / "data" / "prefs.json", levels); !problem.empty()) {
            std::cerr << "kill " << i + 1 << ": " << problem << "\n";
            return 1;
        }
        if (levels < levelsBefore) {
            std::cerr << "kill " << i + 1 << ": the save counts " << levels << " levels, an older one than the "
                      << levelsBefore << " read after the kill before\n";
            return 1;
        }
        levelsBefore = levels;
        const nlohmann::json saved = SavedRecord(dir / "data" / "prefs.json");
        // The next start reads it.
        std::vector<std::string> start = {o.game, "--headless", "--frames", "3", "--content", o.content,
                                          "--data-dir", (dir / "data").string()};
        const pid_t check = Launch(start, dir / "start.log");
        waitpid(check, &status, 0);
        std::ifstream log(dir / "start.log");
        std::stringstream said;
        said << log.rdbuf();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || said.str().find("unreadable") != std::string::npos) {
            std::cerr << "kill " << i + 1 << ": the next start did not read the save:\n" << said.str();
            return 1;
        }
        if (BrokenFiles(dir / "data") != 0) {
            std::cerr << "kill " << i + 1 << ": the next start moved the save aside as unreadable:\n" << said.str();
            return 1;
        }
        if (std::string lost = CheckCarriedOn(saved, SavedRecord(dir / "data" / "prefs.json")); !lost.empty()) {
            std::cerr << "kill " << i + 1 << ": " << lost << " (saved by the run: " << saved.dump() << ")\n";
            return 1;
        }
        carried += !saved.is_null() && !saved.value("IsFirstLaunch", true);
    }
    std::cout << "kill_runs: " << o.count << " kills, every next start read its save; " << carried
              << " of them carried a played record's progress on; " << levelsBefore << " levels counted in the last\n";
    std::cout << o.count << " passed, 0 failed\n";
    if (o.dataDir.empty()) fs::remove_all(dir);
    return 0;
}
