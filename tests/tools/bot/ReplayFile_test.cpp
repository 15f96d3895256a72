/*
 * Checks the text form of a recording in both directions. Sample builds a replay from values that
 * are easily damaged on the way through text; it is written, parsed again and compared field by
 * field. A table of malformed texts then has to be refused, each with an error that leads from the
 * file name to the exact field. Parse and Load share one contract here: the result tests false on
 * failure, and the reason is left in the caller's error string.
 */
#include <gtest/gtest.h>

#include "tools/bot/ReplayFile.h"

using Ostrel::RecordedChange;
using Ostrel::ReplayFile;
using Kind = engine::InputChange::Kind;

namespace {

ReplayFile Sample() {
    ReplayFile r;
    r.seed = 18446744073709551615ull;  // the largest seed survives the JSON number
    r.content = "00112233445566ff";
    r.build = "ffeeddccbbaa9988";
    r.frameDelta = 1.0f / 60.0f;
    r.frames = 600;
    // Frames never go down and the last is 599, one below the 600 frames of the run, because the
    // parser refuses an event before its predecessor or past the end. Frames 3, 12 and 20 hold two
    // events each, so equal frames must be accepted and keep their order. A value such as
    // 0.123456789f comes back as the same float only if enough digits are written.
    r.events = {{0, {Kind::HoldAxes, {0.123456789f, -1.0f}}},
                {3, {Kind::PressPointer, {540.25f, 300.0f}}},
                {3, {Kind::ReleasePointer}},
                {4, {Kind::PressKey, {}, engine::Key::F1}},
                {9, {Kind::ReleaseKey, {}, engine::Key::F1}},
                {12, {Kind::MovePointer, {1.0f, 2.0f}}},
                {12, {Kind::CancelPointer}},
                {20, {Kind::PressPad, {}, engine::Key::Space, engine::PadButton::Start}},
                {20, {Kind::MovePadStick, {-0.3f, 0.987654f}}},
                {21, {Kind::ReleasePad, {}, engine::Key::Space, engine::PadButton::Start}},
                {599, {Kind::ReleaseAxes}}};
    // Hashes are 16 hex digits in the text. The first has a leading zero that must not be dropped,
    // the second sets all 64 bits, which a JSON number read as a double would round, and the last
    // is nothing but padding.
    r.hashes = {0x0123456789abcdefull, 0xffffffffffffffffull, 0};
    return r;
}

}  // namespace

TEST(ReplayFile, WrittenTextReadsBackBitForBit) {
    const ReplayFile r = Sample();
    std::string error;
    auto back = ReplayFile::Parse(r.Write(), "run.replay", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->content, r.content);
    EXPECT_EQ(back->build, r.build);
    EXPECT_EQ(back->frameDelta, r.frameDelta);  // the same float, or the replay steps differently
    EXPECT_EQ(back->frames, r.frames);
    // Stops on a different count, as the loop below indexes both lists by the size of one.
    ASSERT_EQ(back->events.size(), r.events.size());
    for (size_t i = 0; i < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->events[i].frame, r.events[i].frame);
        EXPECT_EQ(back->events[i].change.kind, r.events[i].change.kind);
        EXPECT_EQ(back->events[i].change.value, r.events[i].change.value);
        EXPECT_EQ(back->events[i].change.key, r.events[i].change.key);
        EXPECT_EQ(back->events[i].change.pad, r.events[i].change.pad);
    }
    EXPECT_EQ(back->hashes, r.hashes);
}

TEST(ReplayFile, BadTextIsRefusedNamingTheFileAndField) {
    // A valid header left open after its last comma, so that a case adds only its events and
    // hashes. It states 100 frames, which makes 99 the last allowed frame and 100 the first one
    // refused. Cases that test the header itself spell it out instead.
    const std::string head = R"({"version": 1, "seed": 5, "content": "a", "build": "b", "frameDelta": 0.0166, "frames": 100, )";
    const struct {
        std::string text, message;
    } cases[] = {
        {"not json", "run.replay: not a replay"},
        {"[]", "run.replay: (top level): expected an object"},
        {R"({"version": 2})", "run.replay: version: a replay of version 2"},
        {R"({"version": 1, "seed": -1})", "run.replay: seed: out of range"},
        {R"({"version": 1, "seed": 1.5})", "run.replay: seed: expected a whole number"},
        {R"({"version": 1, "seed": 1, "content": "a", "build": "b", "frameDelta": 0, "frames": 1})",
         "run.replay: frameDelta: out of range"},
        {head + R"("hashes": []})", "run.replay: events: missing"},
        {head + R"("events": [[0, "hold", 1, 1]], "hashes": []})", "run.replay: events[0][1]: unknown change 'hold'"},
        {head + R"("events": [[0, "holdAxes", 1]], "hashes": []})", "run.replay: events[0]: 'holdAxes' takes 2 values, got 1"},
        {head + R"("events": [[0, "holdAxes", 1, 1e300]], "hashes": []})", "run.replay: events[0][3]: does not fit a float"},
        {head + R"("events": [[0, "pressKey", "Q"]], "hashes": []})", "run.replay: events[0][2]: unknown key 'Q'"},
        {head + R"("events": [[0, "pressPad", "Z"]], "hashes": []})", "run.replay: events[0][2]: unknown pad button 'Z'"},
        {head + R"("events": [[0, "movePadStick", 0.5]], "hashes": []})", "run.replay: events[0]: 'movePadStick' takes 2 values, got 1"},
        {head + R"("events": [[5, "releaseAxes"], [4, "releaseAxes"]], "hashes": []})",
         "run.replay: events[1][0]: frame before the previous event's"},
        {head + R"("events": [[100, "releaseAxes"]], "hashes": []})", "run.replay: events[0][0]: frame after the run's last"},
        {head + R"("events": [], "hashes": ["12"]})", "run.replay: hashes[0]: expected a hash as 16 hex digits, got '12'"},
        {head + R"("events": [], "hashes": ["0123456789abcdeg"]})", "run.replay: hashes[0]: expected a hash"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(ReplayFile::Parse(c.text, "run.replay", error));
        // rfind with position 0 can match only at the start, so this is a prefix test: the message
        // may go on after the part given in the table, but must begin with the file and field.
        EXPECT_EQ(error.rfind(c.message, 0), 0u) << error;
    }
}

TEST(ReplayFile, MissingFileSaysSo) {
    std::string error;
    EXPECT_FALSE(ReplayFile::Load("/nonexistent/run.replay", error));
    // Compared in full, unlike the prefixes above.
    EXPECT_EQ(error, "/nonexistent/run.replay: cannot read the replay");
}
