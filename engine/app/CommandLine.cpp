/*
 * Turns argv into AppOptions in two stages. The library first parses the flags straight into the
 * options struct, running small validators on the raw text so that a bad value is reported with
 * what was typed. Checks between options follow: the rules for recording and replaying, then the
 * two WxH sizes, which are parsed by hand from local strings. Usage errors print a message plus
 * the help text and return 2 at once, while flags that merely have no effect get a note on stderr
 * and the run goes on.
 */
#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstdlib>

#include "engine/app/CommandLine.h"

namespace engine {
namespace {

// The second %c is there to catch trailing text: "1080x1920" converts exactly three items,
// "1080x1920p" four and "1080" one, so anything but 3 is refused. Each side must lie in 16 to
// 16384. w and h are written only on success, so a refused size leaves the caller's values as they
// were.
bool ParseSize(const std::string& text, int& w, int& h) {
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(text.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X')) return false;
    if (a < 16 || b < 16 || a > 16384 || b > 16384) return false;
    w = int(a);
    h = int(b);
    return true;
}

// A number above zero. Says what it got, unlike the library's range check,
// whose message spells out the largest double.
CLI::Validator Positive() {
    // For the library an empty result means the value passes, and any other string is the error
    // text.
    return CLI::Validator(
        [](std::string& text) -> std::string {
            char* end = nullptr;
            const double v = std::strtod(text.c_str(), &end);
            // The whole text must be consumed: "5s" stops at the s and fails. The finite test
            // refuses "inf" and numbers such as 1e999 that overflow to infinity.
            const bool number = !text.empty() && end && *end == '\0' && std::isfinite(v);
            if (number && v > 0) return {};
            return "expected a number above 0, got '" + text + "'";
        },
        "NUMBER > 0");
}

// A whole number in [low, high], which also keeps the library from wrapping a
// negative or too large number into the option's type. Says what it got and
// the range.
template <class T>
CLI::Validator Whole(T low, T high) {
    // Built once and captured by value, because the validator runs during the parse, long after
    // this function has returned.
    const std::string range = "from " + std::to_string(low) + " to " + std::to_string(high);
    return CLI::Validator(
        [low, high, range](std::string& text) -> std::string {
            T v{};
            const char* last = text.data() + text.size();
            // from_chars takes no leading spaces or plus sign, and no minus for an unsigned T, so
            // "-1" as a seed is refused here rather than wrapped to a huge number.
            auto [end, ec] = std::from_chars(text.data(), last, v);
            if (ec == std::errc() && end == last && v >= low && v <= high) return {};
            // Two cases get the longer message: digits that overflow T, and a number that was read
            // completely but lies outside low to high, such as 0 for --frames. Text like "12abc"
            // gets the plain one below.
            if (ec == std::errc::result_out_of_range || (ec == std::errc() && end == last))
                return "expected a whole number " + range + ", got '" + text + "', which is out of that range";
            return "expected a whole number " + range + ", got '" + text + "'";
        },
        "INT " + range);
}

// A flag the chosen mode does not use is said once, not silently dropped.
void NoteUnused(const CLI::Option* option, const char* why) {
    // Only prints; the caller carries on with the option ignored.
    if (option->count() > 0) std::fprintf(stderr, "%s: %s\n", option->get_name().c_str(), why);
}

}  // namespace

// Options that are not given keep the values `o` came in with. After a return of 2, `o` may
// already hold part of the command line, so callers should go on only after -1.
int ParseCommandLine(int argc, char** argv, AppOptions& o) {
    CLI::App cli{"Ostrel: steer a creature, eat, grow and evolve."};
    // Both sizes arrive as text and are split by ParseSize after the parse; an empty string leaves
    // the sizes in `o` alone.
    std::string screen, window;
    cli.add_flag("--headless", o.headless, "Run without a window (null renderer, scripted input)");
    cli.add_option("--frames", o.frames, "Stop after N frames")->check(Whole<long>(1, std::numeric_limits<long>::max()));
    cli.add_option("--seconds", o.seconds, "Stop after S seconds of game time")->check(Positive());
    auto* seedOpt = cli.add_option("--seed", o.seed, "Seed of the random generator (default: from the clock)")
                        ->check(Whole<uint64_t>(0, std::numeric_limits<uint64_t>::max()));
    auto* deltaOpt = cli.add_option("--frame-delta", o.frameDelta, "Fixed frame step of headless runs in seconds")
                         ->check(CLI::Range(0.0001, 1.0));
    cli.add_option("--data-dir", o.dataDir, "Folder of the saved game (default: $XDG_DATA_HOME/ostrel)");
    cli.add_option("--content", o.contentDir, "Content folder (default: content/ beside the binary, else the installed share/ostrel/content, else ./content)");
    cli.add_option("--input", o.inputScript, "Play an input script (JSON) instead of live input");
    cli.add_option("--audio-out", o.audioOut, "Write the mixed sound of the run to FILE (16-bit WAV)");
    cli.add_option("--screenshot", o.screenshot, "Write a PNG of the last frame to FILE and exit");
    auto* screenOpt = cli.add_option("--screen", screen, "Screen size of headless runs, WxH (default 1080x1920)");
    auto* windowOpt = cli.add_option("--window", window, "Window size, WxH (default 540x1170)");
    cli.add_flag("--validate", o.validate, "Load all content, report every error, exit 0 only when clean");
    cli.add_flag("--verbose", o.verbose,
                 "Also print debug lines: the folders and sizes in use, what content loaded, the window's driver, "
                 "haptic feedback");
    cli.add_flag("--mobile", o.mobile, "Behave as on a phone (for tests)");
    cli.add_flag("--bot", o.bot, "The autoplay bot plays through the input a person uses, and sums up the run at exit");
    cli.add_option("--record", o.recordFile,
                   "Write a replay to FILE: the seed, the content's identity, every input change by frame and a hash "
                   "of the game state per simulated second (headless runs)");
    auto* replayOpt = cli.add_option("--replay", o.replayFile,
                                     "Play a replay back, checking its hashes; exits 1 at the first second that differs "
                                     "(headless runs)");
    // The value is optional, so a bare --demo is accepted as well as "--demo fight".
    cli.add_option("--demo", o.demo, "Show a demo scene instead of the game: render (the default), creatures, fight")
        ->expected(0, 1)
        ->default_str("render");
    try {
        // The help request is itself a kind of ParseError in the library, so its handler has to
        // come first; otherwise --help would be reported as a usage error with code 2.
        cli.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        cli.exit(e);
        return 0;
    } catch (const CLI::ParseError& e) {
        std::fprintf(stderr, "%s\n\n%s", e.what(), cli.help().c_str());
        return 2;
    }
    // Taken from the count and not from the value, since 0 is a valid seed. App draws a seed from
    // the clock when this is false.
    o.seedGiven = seedOpt->count() > 0;
    // A replay is a headless run of recorded input: it brings its own seed
    // and step, and nothing else may steer.
    if (!o.replayFile.empty() || !o.recordFile.empty()) {
        // With both flags given, the message names --replay.
        const char* which = o.replayFile.empty() ? "--record" : "--replay";
        std::string problem;
        // The first failing rule wins, so a windowed replay with --bot hears only about
        // --headless. Recording together with --bot or --input is allowed; only a replay excludes
        // them.
        if (!o.headless) problem = "runs headless only (the fixed frame step makes a run repeat); add --headless";
        else if (!o.demo.empty()) problem = "records the game, not a demo";
        else if (!o.replayFile.empty() && (o.bot || !o.inputScript.empty()))
            problem = "plays recorded input; it cannot be combined with --bot or --input";
        else if (!o.replayFile.empty() && !o.recordFile.empty()) problem = "cannot be combined with --record";
        if (!problem.empty()) {
            std::fprintf(stderr, "%s: %s\n\n%s", which, problem.c_str(), cli.help().c_str());
            return 2;
        }
        if (replayOpt->count() > 0) {
            NoteUnused(seedOpt, "a replay runs with its recorded seed (ignored)");
            NoteUnused(deltaOpt, "a replay runs with its recorded frame step (ignored)");
        }
    }
    if (!screen.empty() && !ParseSize(screen, o.screenWidth, o.screenHeight)) {
        std::fprintf(stderr, "--screen: expected WxH such as 1080x1920, got '%s'\n\n%s", screen.c_str(), cli.help().c_str());
        return 2;
    }
    if (!window.empty() && !ParseSize(window, o.windowWidth, o.windowHeight)) {
        std::fprintf(stderr, "--window: expected WxH such as 540x1170, got '%s'\n\n%s", window.c_str(), cli.help().c_str());
        return 2;
    }
    // Past this point nothing fails. Recording and replaying were refused above without
    // --headless, so the window branch cannot repeat the frame step note of a replay.
    if (o.headless) {
        NoteUnused(windowOpt, "a headless run has no window; --screen sets its size (ignored)");
    } else {
        NoteUnused(deltaOpt, "a window run steps by the measured frame time; this sets headless runs only (ignored)");
        NoteUnused(screenOpt, "a window run takes its size from the window (--window); this sets headless runs only "
                              "(ignored)");
    }
    return -1;
}

}  // namespace engine
