// Mutations of real input scripts (tests/corpus/input) through the script
// parser: each either parses into events in time order with finite values,
// or fails with a message that starts with the file's name. Never a crash.
// OSTREL_FUZZ_CASES=10000 runs the long loop.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/input/InputScript.h"
#include "support/Mutations.h"

namespace fs = std::filesystem;

TEST(InputScriptFuzz, MutatedScriptsParseOrNameTheFile) {
    std::vector<std::pair<std::string, std::string>> corpus;
    for (const auto& entry : fs::directory_iterator(std::string(OSTREL_SOURCE_DIR) + "/tests/corpus/input")) {
        std::ifstream in(entry.path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        corpus.emplace_back(entry.path().filename().string(), s.str());
    }
    ASSERT_GE(corpus.size(), 2u);
    testing_support::Mutator mutator(::testing::UnitTest::GetInstance()->random_seed() + 5);
    const int cases = testing_support::FuzzCases(3000);
    int rejected = 0;
    for (int n = 0; n < cases; ++n) {
        const auto& [name, text] = corpus[size_t(mutator.Pick(int(corpus.size())))];
        testing_support::Mutator::Kind kind;
        const std::string mutant = mutator.Mutate(text, kind);
        const std::string source = "mutant-" + std::to_string(n) + "-" + name;
        const std::string what = "case " + std::to_string(n) + " (" + testing_support::Mutator::Name(kind) + ")";
        std::string error;
        std::optional<engine::InputScript> script = engine::InputScript::Parse(mutant, source, error);
        if (!script) {
            ++rejected;
            ASSERT_EQ(error.rfind(source + ":", 0), 0u) << what << ": " << error;
            continue;
        }
        double last = -INFINITY;
        for (const engine::InputScriptEvent& e : script->events) {
            ASSERT_TRUE(std::isfinite(e.time) && std::isfinite(e.duration)) << what;
            ASSERT_TRUE(std::isfinite(e.position.x) && std::isfinite(e.position.y)) << what;
            ASSERT_TRUE(std::isfinite(e.to.x) && std::isfinite(e.to.y)) << what;
            ASSERT_GE(e.time, last) << what;
            last = e.time;
        }
    }
    std::cout << cases << " mutated scripts, " << rejected << " rejected with the file named\n";
}
