#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/AppOptions.h"

using engine::AppOptions;

namespace {

// Parses the words after the program name; stderr is captured so the usage
// text of the refused cases stays out of the test log and can be checked.
struct Parsed {
    int code;
    AppOptions options;
    std::string errors;
};

Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "ostrel");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    Parsed p;
    testing::internal::CaptureStderr();
    p.code = engine::ParseCommandLine(int(argv.size()), argv.data(), p.options);
    p.errors = testing::internal::GetCapturedStderr();
    return p;
}

TEST(CommandLine, GoodFlagsFillTheOptions) {
    Parsed p = Parse({"--headless", "--frames", "120", "--seed", "42", "--frame-delta", "0.02", "--screen", "720x1280"});
    ASSERT_EQ(p.code, -1) << p.errors;
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.frames, 120);
    EXPECT_TRUE(p.options.seedGiven);
    EXPECT_EQ(p.options.seed, 42u);
    EXPECT_FLOAT_EQ(p.options.frameDelta, 0.02f);
    EXPECT_EQ(p.options.screenWidth, 720);
    EXPECT_EQ(p.options.screenHeight, 1280);
    EXPECT_FALSE(Parse({}).options.seedGiven);
}

TEST(CommandLine, DemoTakesAnOptionalSceneName) {
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {{}, ""},
        {{"--demo"}, "render"},
        {{"--demo", "creatures"}, "creatures"},
        {{"--demo=creatures"}, "creatures"},
        {{"--demo", "--window", "540x1170"}, "render"},  // the next flag is not taken as the name
    };
    for (const auto& [words, demo] : cases) {
        Parsed p = Parse(words);
        ASSERT_EQ(p.code, -1) << p.errors;
        EXPECT_EQ(p.options.demo, demo) << testing::PrintToString(words);
    }
}

TEST(CommandLine, BadFlagsPrintTheUsageAndExitTwo) {
    struct Case {
        std::vector<std::string> words;
        std::string says;
    };
    const Case cases[] = {
        {{"--frames", "x"}, "--frames: expected a whole number above 0, got 'x'"},
        {{"--frames", "1.5"}, "got '1.5'"},
        {{"--frames", "0"}, "above 0"},
        {{"--seconds", "-1"}, "--seconds: expected a number above 0, got '-1'"},
        {{"--seconds", "nan"}, "got 'nan'"},
        {{"--frame-delta", "5"}, "--frame-delta"},
        {{"--screen", "big"}, "--screen: expected WxH"},
        {{"--window", "10x10"}, "--window: expected WxH"},
        {{"--no-such-flag"}, "no-such-flag"},
        {{"--frames"}, "--frames"},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.words);
        EXPECT_EQ(p.code, 2) << c.words[0];
        EXPECT_NE(p.errors.find(c.says), std::string::npos) << p.errors;
        EXPECT_NE(p.errors.find("Usage:"), std::string::npos) << c.words[0];
    }
}

}  // namespace
