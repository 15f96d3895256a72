// Mutations of real saved games (tests/corpus/saves) through the game's own
// load path: the preference store reading prefs.json, then the game scene
// starting on it. Never a crash or a sanitizer report; an unreadable file is
// moved aside byte for byte, an unreadable record is kept under its own key
// (on disk too), the loaded record is in range and the game starts.
//
// CI runs a short loop; OSTREL_FUZZ_CASES=10000 runs the long one.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/storage/FilePrefStore.h"
#include "game/data/SaveExtension.h"
#include "support/FileText.h"
#include "support/GameSceneRun.h"
#include "support/Mutations.h"

using namespace Ostrel;
namespace fs = std::filesystem;

namespace {

std::vector<std::string> Corpus() {
    std::vector<std::string> texts;
    for (const auto& entry : fs::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/tests/corpus/saves"))
        texts.push_back(testing_support::FileText(entry.path()));
    return texts;
}

// A JSON string holding `text` as it is: bytes that are not UTF-8 stay raw,
// as a damaged disk would leave them.
std::string RawJsonString(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        if (static_cast<unsigned char>(c) < 0x20) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned char>(c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

struct Case {
    std::string bytes;   // the prefs.json written
    std::string record;  // the saveKey text, when the mutant is of the record inside a sound file
    std::string what;
};

// Half the mutants damage the file itself, half the record it holds.
Case MakeCase(testing_support::Mutator& mutator, const std::vector<std::string>& corpus, int n) {
    const std::string& prefs = corpus[size_t(mutator.Pick(int(corpus.size())))];
    testing_support::Mutator::Kind kind;
    nlohmann::json parsed = nlohmann::json::parse(prefs);
    if (mutator.Pick(2) == 0 || !parsed.contains("saveKey")) {
        std::string bytes = mutator.Mutate(prefs, kind);
        // A file that still parses may hold a damaged record.
        nlohmann::json file = nlohmann::json::parse(bytes, nullptr, false);
        std::string record = !file.is_discarded() && file.is_object() && file.contains("saveKey") && file["saveKey"].is_string()
                                 ? file["saveKey"].get<std::string>()
                                 : "";
        return {bytes, record, "case " + std::to_string(n) + ", file " + testing_support::Mutator::Name(kind)};
    }
    const std::string record = mutator.Mutate(parsed["saveKey"].get<std::string>(), kind);
    return {"{\"saveKey\": " + RawJsonString(record) + "}\n", record,
            "case " + std::to_string(n) + ", record " + testing_support::Mutator::Name(kind)};
}

TEST(SaveFuzz, MutatedSavesAreKeptAsideAndTheGameStarts) {
    const std::vector<std::string> corpus = Corpus();
    ASSERT_GE(corpus.size(), 3u);
    const fs::path dir = fs::temp_directory_path() / ("ostrel-savefuzz-" + std::to_string(::getpid()));
    testing_support::Mutator mutator(::testing::UnitTest::GetInstance()->random_seed() + 23);
    const int cases = testing_support::FuzzCases(300);
    int movedAside = 0, keptRecords = 0;
    for (int n = 0; n < cases; ++n) {
        const Case c = MakeCase(mutator, corpus, n);
        fs::remove_all(dir);
        fs::create_directories(dir);
        std::ofstream(dir / "prefs.json", std::ios::binary) << c.bytes;
        engine::LogCapture log;
        std::string keptKey, keptText;
        {
            engine::FilePrefStore store(dir.string());
            if (!store.MovedAside().empty()) {
                ++movedAside;
                ASSERT_EQ(testing_support::FileText(store.MovedAside()), c.bytes) << c.what;
            }
            testing_support::GameSceneRun game(store);
            game.Start();
            ASSERT_TRUE(Bootstrap::GetCurrentGamestate() == EGamestate::Gameplay ||
                        Bootstrap::GetCurrentGamestate() == EGamestate::Menu)
                << c.what;
            EXPECT_TRUE(game.Player().ResetOutOfRange(0).empty()) << c.what;
            if (log.Contains("The stored text \"saveKey\"")) {
                ++keptRecords;
                keptKey = SaveExtension::UnreadableKey(store, "saveKey", c.record);
                keptText = store.GetString(keptKey);
                EXPECT_EQ(keptText, c.record) << c.what;
            }
            Bootstrap::SaveGame();
        }
        // What the game wrote is a sound save that the next start reads in
        // full, the damaged record still kept in it.
        engine::LogCapture next;
        engine::FilePrefStore again(dir.string());
        ASSERT_TRUE(again.MovedAside().empty()) << c.what;
        if (!keptKey.empty()) {
            EXPECT_EQ(again.GetString(keptKey), keptText) << c.what;
        }
        for (const auto& line : next.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << c.what << ": " << line.text;
        if (HasFailure()) break;
    }
    fs::remove_all(dir);
    std::cout << cases << " mutated saves: " << movedAside << " files moved aside, " << keptRecords
              << " records kept under their own key\n";
}

}  // namespace
