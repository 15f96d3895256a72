// Mutations of the game's own content files, every asset type in turn,
// loaded with the rest of the content as --validate loads it: never a crash,
// every problem names a file, and a file that is no JSON at all is named
// itself.
// OSTREL_FUZZ_CASES=10000 runs the long loop.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFiles.h"
#include "engine/core/Log.h"
#include "game/app/GameModule.h"
#include "support/Mutations.h"

namespace fs = std::filesystem;

namespace {

// One content file as read from disk. The text is kept raw, so that a mutation works on the bytes
// an author would have damaged.
struct ContentFile {
    std::string id, path, text, type;
};

// Reads every listed content file and notes its asset type. The id is the path below the root
// without extension, with forward slashes on every platform: content/stages/a.json becomes
// "stages/a".
std::vector<ContentFile> GameContent() {
    const fs::path root = std::string(OSTREL_SOURCE_DIR) + "/content";
    std::vector<engine::ContentError> errors;
    std::vector<ContentFile> files;
    for (const fs::path& path : engine::ListContentFiles(root, errors)) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        // The last two arguments turn exceptions off and allow comments. A text that does not
        // parse gives a discarded value, which is no object, so its type becomes "?".
        nlohmann::json doc = nlohmann::json::parse(s.str(), nullptr, false, true);
        files.push_back({path.lexically_relative(root).replace_extension().generic_string(), path.string(), s.str(),
                         doc.is_object() && doc.contains("type") && doc["type"].is_string() ? doc["type"].get<std::string>()
                                                                                            : "?"});
    }
    return files;
}

}  // namespace

TEST(ContentFuzz, MutatedContentFilesAreReportedByFileAndNeverCrash) {
    Ostrel::RegisterGame();
    const std::vector<ContentFile> files = GameContent();
    // One file of each asset type, round the types.
    std::map<std::string, std::vector<size_t>> byType;
    for (size_t i = 0; i < files.size(); ++i) byType[files[i].type].push_back(i);
    // Besides asking for a fair spread, this keeps the loop from dereferencing begin() of an empty
    // map.
    ASSERT_GE(byType.size(), 5u);
    testing_support::Mutator mutator(::testing::UnitTest::GetInstance()->random_seed() + 41);
    // Thirty rounds over the types is the default handed to FuzzCases; five types would make 150
    // cases.
    const int cases = testing_support::FuzzCases(int(byType.size()) * 30);
    engine::Assets* previous = engine::Assets::Current();
    auto type = byType.begin();
    // The type advances with n and wraps at the end, so with five types case 5 is back at the
    // first. A type with many files thus gets no more mutants than a type with one.
    for (int n = 0; n < cases; ++n, type = std::next(type) == byType.end() ? byType.begin() : std::next(type)) {
        const ContentFile& target = files[type->second[size_t(mutator.Pick(int(type->second.size())))]];
        testing_support::Mutator::Kind kind;
        const std::string mutant = mutator.Mutate(target.text, kind);
        const std::string what = "case " + std::to_string(n) + ", " + target.id + " (" + type->first + ", " +
                                 testing_support::Mutator::Name(kind) + ")";
        engine::LogCapture quiet;
        engine::Assets assets("unused");
        engine::Assets::SetCurrent(&assets);
        // The address picks out the one file to replace, which works because target and f both
        // refer to elements of the same vector.
        for (const ContentFile& f : files) assets.AddText(f.id, &f == &target ? mutant : f.text, f.path);
        assets.Resolve();
        bool namesTarget = false;
        for (const engine::ContentError& e : assets.Errors()) {
            EXPECT_FALSE(e.file.empty()) << what << ": " << e.Text();
            EXPECT_FALSE(e.message.empty()) << what << ": " << e.Text();
            namesTarget |= e.file == target.path;
        }
        // Comments are allowed here as in GameContent. A mutant that is still JSON may be
        // harmless, or may upset another file that refers to it, so only an unparsable one must be
        // named.
        if (!nlohmann::json::accept(mutant, true)) {
            EXPECT_TRUE(namesTarget) << what << ": no error names the file";
        }
        // Must come before the end of the loop body, where assets is destroyed, and before the
        // break, or the current pointer would be left dangling.
        engine::Assets::SetCurrent(previous);
        if (HasFailure()) break;
    }
    std::cout << cases << " mutated content files over " << byType.size() << " asset types\n";
}
