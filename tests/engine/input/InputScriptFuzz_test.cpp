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

// Found by the loop above under the sanitizers: the message about a bad value
// printed the whole value, and printing a deeply nested one ran out of stack.
TEST(InputScriptFuzz, ADeeplyNestedValueIsNamedBrieflyWithoutRunningOutOfStack) {
    const int depth = 200000;
    const std::string nested = std::string(size_t(depth), '[') + "1" + std::string(size_t(depth), ']');
    const struct {
        const char* field;
        std::string script;
    } cases[] = {
        {"events[0].x", R"({"events": [{"time": 0, "type": "tap", "x": )" + nested + R"(, "y": 0}]})"},
        {"events[0]", R"({"events": [)" + nested + "]}"},
        {"events[0].key", R"({"events": [{"time": 0, "type": "keyDown", "key": )" + nested + "}]}"},
    };
    for (const auto& c : cases) {
        std::string error;
        EXPECT_FALSE(engine::InputScript::Parse(c.script, "deep.json", error));
        EXPECT_EQ(error.rfind("deep.json:", 0), 0u) << error.substr(0, 200);
        EXPECT_NE(error.find(c.field), std::string::npos) << error.substr(0, 200);
        EXPECT_NE(error.find("an array of 1 value"), std::string::npos) << error.substr(0, 200);
        EXPECT_LT(error.size(), 300u);
    }
}
