// Content files under the coverage-guided fuzzer: the first two bytes pick one
// of the game's own content files, the rest replaces its text, and the whole
// content loads as --validate loads it. Never a crash; every problem names a
// file; a text that is no JSON at all is named itself. With OSTREL_FUZZ_SEEDS
// naming a folder, the start writes one seed a content file there.
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/Log.h"
#include "game/app/GameModule.h"
#include "tools/fuzz/FuzzCheck.h"

namespace fs = std::filesystem;

namespace {

struct ContentFile {
    std::string id, path, text;
};

const std::vector<ContentFile>& Files() {
    static const std::vector<ContentFile> files = [] {
        Ostrel::RegisterGame();
        const fs::path root = std::string(OSTREL_SOURCE_DIR) + "/content";
        std::vector<engine::ContentError> errors;
        std::vector<ContentFile> all;
        for (const fs::path& path : engine::ListContentFiles(root, errors)) {
            std::ifstream in(path, std::ios::binary);
            std::stringstream s;
            s << in.rdbuf();
            all.push_back({path.lexically_relative(root).replace_extension().generic_string(), path.string(), s.str()});
        }
        return all;
    }();
    return files;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    const char* seeds = std::getenv("OSTREL_FUZZ_SEEDS");
    if (!seeds) return 0;
    const std::vector<ContentFile>& files = Files();
    for (size_t i = 0; i < files.size(); ++i) {
        std::ofstream out(fs::path(seeds) / std::to_string(i), std::ios::binary);
        out.put(char(i & 0xff)).put(char((i >> 8) & 0xff)) << files[i].text;
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<ContentFile>& files = Files();
    if (size < 2 || files.empty()) return 0;
    const ContentFile& target = files[(size_t(data[0]) | size_t(data[1]) << 8) % files.size()];
    const std::string mutant(reinterpret_cast<const char*>(data + 2), size - 2);
    engine::LogCapture quiet;
    engine::Assets assets("unused");
    engine::Assets* previous = engine::Assets::Current();
    engine::Assets::SetCurrent(&assets);
    for (const ContentFile& f : files) assets.AddText(f.id, &f == &target ? mutant : f.text, f.path);
    assets.Resolve();
    bool namesTarget = false;
    for (const engine::ContentError& e : assets.Errors()) {
        FUZZ_CHECK(!e.file.empty() && !e.message.empty(), "an error names no file or says nothing: %s", e.Text().c_str());
        namesTarget |= e.file == target.path;
    }
    if (!nlohmann::json::accept(mutant, true)) FUZZ_CHECK(namesTarget, "no error names %s", target.path.c_str());
    engine::Assets::SetCurrent(previous);
    return 0;
}
