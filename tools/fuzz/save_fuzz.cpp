// Coverage-guided fuzzing of the saved game's load path (clang's fuzzer):
// each input is written as prefs.json, read by the preference store, and the
// game scene starts on it. A crash or a sanitizer report is a finding.
//
//   cmake -S . -B build/fuzz -DCMAKE_CXX_COMPILER=clang++ -DOSTREL_FUZZ=ON -DOSTREL_BENCHMARKS=OFF
//   cmake --build build/fuzz --target save_fuzz
//   build/fuzz/save_fuzz -runs=10000 build/fuzz/corpus tests/corpus/saves
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>

#include "engine/core/Log.h"
#include "engine/storage/FilePrefStore.h"
#include "support/GameSceneRun.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("ostrel-save-fuzz-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "prefs.json", std::ios::binary).write(reinterpret_cast<const char*>(data), std::streamsize(size));
    engine::LogCapture quiet;
    engine::FilePrefStore store(dir.string());
    testing_support::GameSceneRun game(store);
    game.Start();
    Ostrel::Bootstrap::SaveGame();
    return 0;
}
