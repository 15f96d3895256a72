/*
 * Runs the command line parser on lists of words and checks its return code, the options it filled
 * and what it wrote to stderr. A helper turns the words into argv and captures stderr, and each
 * test is built on it. A code of -1 means the run may go on, even if a flag was remarked on as
 * unused; 2 means a flag was refused and the usage text printed.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/app/CommandLine.h"

using engine::AppOptions;

namespace {

// Parses the words after the program name; stderr is captured so the usage
// text of the refused cases stays out of the test log and can be checked.
struct Parsed {
    int code;
    AppOptions options;
    std::string errors;
};

// Takes the words by value because it adds to them and hands out writable pointers into them. The
// insert has to come before the pointers are collected, since it moves the strings. The pointers
// in argv end with this call.
Parsed Parse(std::vector<std::string> words) {
    words.insert(words.begin(), "ostrel");
    std::vector<char*> argv;
    for (auto& w : words) argv.push_back(w.data());
    Parsed p;
    // GoogleTest allows one stderr capture at a time, so each start needs its matching
    // GetCapturedStderr before the next call.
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
    // The ends of the ranges are taken.
    Parsed ends = Parse({"--seed", "18446744073709551615", "--frames", "9223372036854775807"});
    ASSERT_EQ(ends.code, -1) << ends.errors;
    // These are the largest unsigned and signed 64-bit values; the same numbers plus one are among
    // the refused cases below.
    EXPECT_EQ(ends.options.seed, 18446744073709551615u);
    EXPECT_EQ(ends.options.frames, 9223372036854775807L);
    EXPECT_EQ(Parse({"--seed", "0"}).options.seed, 0u);
}

TEST(CommandLine, AFlagTheModeDoesNotUseIsSaidOnceAndTheRunGoesOn) {
    struct Case {
        std::vector<std::string> words;
        std::vector<std::string> said;  // the flags named as unused
    };
    // In these cases --frame-delta and --screen have a use only together with --headless, and
    // --window only without it.
    const Case cases[] = {
        {{"--frame-delta", "0.02"}, {"--frame-delta"}},
        {{"--screen", "720x1280", "--window", "300x600"}, {"--screen"}},
        {{"--frame-delta", "0.02", "--screen", "720x1280"}, {"--frame-delta", "--screen"}},
        {{"--headless", "--window", "300x600"}, {"--window"}},
        {{"--headless", "--frame-delta", "0.02", "--screen", "720x1280"}, {}},
        {{"--window", "300x600"}, {}},
    };
    for (const Case& c : cases) {
        Parsed p = Parse(c.words);
        EXPECT_EQ(p.code, -1) << p.errors;
        int lines = 0;
        // Each newline adds one. Comparing the count with the number of flags catches a remark
        // made twice as well as one about a flag that is in use.
        for (char ch : p.errors) lines += ch == '\n';
        EXPECT_EQ(lines, int(c.said.size())) << p.errors;
        for (const std::string& flag : c.said)
            EXPECT_NE(p.errors.find(flag + ": "), std::string::npos) << c.words[0] << ":\n" << p.errors;
        EXPECT_EQ(p.errors.find("Usage:"), std::string::npos);
    }
}

TEST(CommandLine, DemoTakesAnOptionalSceneName) {
    // A bare --demo falls back to "render". The name may come as the next word or after an equals
    // sign.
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
        // Searched for as a part of stderr, so a row may give just the telling piece.
        std::string says;
    };
    // A seed of -1 has to be refused outright, because strtoull would wrap it to the largest
    // value. "nan" needs its own row, since it compares false with everything and slips past a
    // test such as value <= 0. The last row leaves the flag without its value.
    const Case cases[] = {
        {{"--frames", "x"}, "--frames: expected a whole number from 1 to 9223372036854775807, got 'x'"},
        {{"--frames", "1.5"}, "got '1.5'"},
        {{"--frames", "1e5"}, "got '1e5'"},
        {{"--frames", "0"}, "from 1 to 9223372036854775807, got '0', which is out of that range"},
        {{"--frames", "9223372036854775808"}, "got '9223372036854775808', which is out of that range"},
        {{"--seed", "-1"}, "--seed: expected a whole number from 0 to 18446744073709551615, got '-1'"},
        {{"--seed", "18446744073709551616"}, "got '18446744073709551616', which is out of that range"},
        {{"--seed", "4x"}, "got '4x'"},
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
