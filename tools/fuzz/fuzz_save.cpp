// Saved games under the coverage-guided fuzzer: the bytes are prefs.json, read
// by the preference store and started on by the game scene as a real start
// does. Never a crash; an unreadable file is moved aside byte for byte; the
// game reaches play or the menu with a record in range; what it saves is read
// back by the next start without complaint. Seeds: tests/corpus/saves.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/storage/FilePrefStore.h"
#include "support/FileText.h"
#include "support/GameSceneRun.h"
#include "tools/fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fs::path dir = fs::temp_directory_path() / ("ostrel-fuzz-save-" + std::to_string(::getpid()));
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    fs::remove_all(dir);
    fs::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary) << bytes;
    engine::Log::SetQuiet(true);
    {
        engine::FilePrefStore store(dir.string());
        if (!store.MovedAside().empty())
            FUZZ_CHECK(testing_support::FileText(store.MovedAside()) == bytes, "the file moved aside differs from what was read");
        testing_support::GameSceneRun game(store);
        game.Start();
        const Ostrel::EGamestate state = Ostrel::Bootstrap::GetCurrentGamestate();
        FUZZ_CHECK(state == Ostrel::EGamestate::Gameplay || state == Ostrel::EGamestate::Menu,
                   "the game did not reach play or the menu");
        FUZZ_CHECK(game.Player().ResetOutOfRange(0).empty(), "the loaded record is out of range");
        Ostrel::Bootstrap::SaveGame();
    }
    engine::LogCapture next;
    engine::FilePrefStore again(dir.string());
    FUZZ_CHECK(again.MovedAside().empty(), "the game's own save was unreadable at the next start");
    for (const engine::LogLine& line : next.Lines())
        FUZZ_CHECK(line.level != engine::LogLevel::Error, "the next start said: %s", line.text.c_str());
    return 0;
}
