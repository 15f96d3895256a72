/*
 * Plays JSON input scripts through an InputModule on a headless app and compares what the static
 * Input queries answer frame by frame, then feeds faulty scripts to the parser and checks the
 * place and reason it gives. InputScript::Parse turns text into events sorted by time, or fails
 * and fills an error string; the module takes the script by move and applies events as its clock
 * reaches them. The clock gains one unscaled frame step per Step and the queries are read
 * afterwards, so in the fixture's tests frame n stands for n * 0.1 s. Down and up are edges seen
 * in a single frame, while held is a state that lasts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/input/ScriptedInput.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Frames of 0.1 s; the script clock reads 0.1 in the first frame.
struct ScriptPlayback : ::testing::Test {
    // Declared before input, because the module is built on h.app and has to be destroyed first.
    testing_support::HeadlessApp h{0.1f};
    InputModule input{h.app};

    void Play(const std::string& json) {
        // ASSERT_TRUE needs a function that returns void, and a failure leaves just this helper:
        // the calling test goes on without a script.
        std::string error;
        auto script = InputScript::Parse(json, "test.json", error);
        ASSERT_TRUE(script) << error;
        input.Play(std::move(*script));
    }
};

// One letter per frame: D down edge, H held, U up edge, '.' nothing; "DU" both edges.
std::string PointerTrace(testing_support::HeadlessApp& h, int frames) {
    std::string out;
    for (int i = 0; i < frames; ++i) {
        // The step comes before the queries, so the first entry describes the frame at 0.1 s, not
        // the state before playback.
        h.Step();
        if (i) out.push_back(' ');
        // The edges are tested separately, not as alternatives, because a tap presses and releases
        // within one frame and must show as "DU".
        if (Input::PointerDown()) out.push_back('D');
        if (Input::PointerUp()) out.push_back('U');
        if (!Input::PointerDown() && !Input::PointerUp()) out.push_back(Input::PointerHeld() ? 'H' : '.');
    }
    return out;
}

TEST_F(ScriptPlayback, EventsApplyInTheFirstFrameThatReachesTheirTime) {
    Play(R"({"events": [
        {"time": 0.3, "type": "pointerDown", "x": 10, "y": 20},
        {"time": 0.45, "type": "pointerMove", "x": 30, "y": 40},
        {"time": 0.6, "type": "pointerUp"},
        {"time": 0.8, "type": "tap", "x": 5, "y": 6}
    ]})");
    // An event between two frames waits for the later one: the move at 0.45 lands in frame 5, at
    // 0.5 s. The press at 0.3 shows in frame 3, the release at 0.6 in frame 6, and the tap at 0.8
    // puts both edges in frame 8.
    EXPECT_EQ(PointerTrace(h, 9), ". . D H H U . DU .");
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(5, 6));
    EXPECT_FALSE(Input::PointerHeld());
}

TEST_F(ScriptPlayback, PositionsFollowTheScriptFrameByFrame) {
    Play(R"({"events": [
        {"time": 0.1, "type": "pointerDown", "x": 10, "y": 20},
        {"time": 0.2, "type": "pointerMove", "x": 30, "y": 40},
        {"time": 0.3, "type": "pointerUp", "x": 50, "y": 60}
    ]})");
    std::vector<glm::vec2> seen;
    for (int i = 0; i < 3; ++i) {
        h.Step();
        seen.push_back(Input::PointerPosition());
    }
    // pointerUp may carry a position of its own, which counts in the frame of the release. The
    // press position below stays where the pointer went down.
    EXPECT_EQ(seen, (std::vector<glm::vec2>{{10, 20}, {30, 40}, {50, 60}}));
    EXPECT_EQ(Input::PointerDownPosition(), glm::vec2(10, 20));
}

TEST_F(ScriptPlayback, DragMovesInAStraightLineAndReleasesAtItsEnd) {
    Play(R"({"events": [{"time": 0.1, "type": "drag", "from": [100, 100], "to": [500, 300], "duration": 0.4}]})");
    std::vector<glm::vec2> seen;
    std::string trace;
    for (int i = 0; i < 6; ++i) {
        h.Step();
        seen.push_back(Input::PointerPosition());
        // Down wins over up and up over held, so each frame adds exactly one letter and the trace
        // lines up with the positions.
        trace += Input::PointerDown() ? 'D' : Input::PointerUp() ? 'U' : Input::PointerHeld() ? 'H' : '.';
    }
    EXPECT_EQ(trace, "DHHHU.");
    for (int i = 0; i < 5; ++i) {
        // The drag runs from 0.1 to 0.5 s, so frames 0 to 4 lie at quarters of the way: i = 1
        // gives (200, 150), and i = 4, the frame of the release, gives (500, 300). The sixth frame
        // is there to show that nothing follows.
        glm::vec2 expected = glm::vec2(100, 100) + glm::vec2(400, 200) * (float(i) / 4.0f);
        EXPECT_NEAR(seen[i].x, expected.x, 1e-3f) << i;
        EXPECT_NEAR(seen[i].y, expected.y, 1e-3f) << i;
    }
}

TEST_F(ScriptPlayback, KeysHaveEdgesAndHolds) {
    Play(R"({"events": [
        {"time": 0.1, "type": "keyDown", "key": "f1"},
        {"time": 0.1, "type": "keyDown", "key": "Space"},
        {"time": 0.2, "type": "keyUp", "key": "F1"},
        {"time": 0.4, "type": "keyUp", "key": "Space"}
    ]})");
    std::string f1, space;
    for (int i = 0; i < 5; ++i) {
        h.Step();
        f1 += Input::KeyDown(Key::F1) ? 'D' : Input::KeyUp(Key::F1) ? 'U' : Input::KeyHeld(Key::F1) ? 'H' : '.';
        space += Input::KeyDown(Key::Space) ? 'D' : Input::KeyUp(Key::Space) ? 'U' : Input::KeyHeld(Key::Space) ? 'H' : '.';
    }
    // "f1" and "F1" name the same key, so the lower-case press is ended by the upper-case release.
    // Down and up in neighbouring frames leave no frame that is merely held.
    EXPECT_EQ(f1, "DU...");
    EXPECT_EQ(space, "DHHU.");
}

TEST_F(ScriptPlayback, EscapeEndsTheRunUnlessAScreenHasTakenItOver) {
    for (bool quits : {true, false}) {
        // A new app for each setting, since a quit requested in the first round would still stand
        // in the second. The fixture's own h and input play no part here.
        testing_support::HeadlessApp host{0.1f};
        InputModule module{host.app};
        module.SetEscapeQuits(quits);
        std::string error;
        auto script = InputScript::Parse(R"({"events": [{"time": 0.2, "type": "keyDown", "key": "Escape"}]})",
                                         "test.json", error);
        ASSERT_TRUE(script) << error;
        module.Play(std::move(*script));
        host.Step();
        // The first frame ends at 0.1 s, before the press at 0.2, so a quit seen here would have
        // another cause.
        EXPECT_FALSE(host.app.QuitRequested());
        host.Step();
        EXPECT_EQ(host.app.QuitRequested(), quits) << "escape quits: " << quits;
    }
    // A whole run ends in the frame of the press, with code 0.
    AppOptions o = testing_support::HeadlessApp::Options(0.1f);
    // An upper bound that the run must not reach: the press at 0.3 s has to end it after 3 frames.
    // SetEscapeQuits is not called on this module, so the run also shows that quitting is the
    // default.
    o.frames = 50;
    App app(o);
    InputModule module{app};
    std::string error;
    auto script = InputScript::Parse(R"({"events": [{"time": 0.3, "type": "keyDown", "key": "Escape"}]})", "test.json",
                                     error);
    ASSERT_TRUE(script) << error;
    module.Play(std::move(*script));
    // Run starts from a registered scene, so an empty one is set up under the number passed to it.
    Scene::RegisterBuilder(97, [](Scene&) {});
    EXPECT_EQ(app.Run(97), 0);
    EXPECT_EQ(app.FramesRun(), 3);
}

TEST_F(ScriptPlayback, AxesAreHeldForTheirDurationAndALaterHoldReplacesThem) {
    Play(R"({"events": [
        {"time": 0.1, "type": "axes", "x": 1, "y": 0, "duration": 0.2},
        {"time": 0.5, "type": "axes", "x": 0, "y": -1, "duration": 1.0},
        {"time": 0.6, "type": "axes", "x": 0.5, "y": 0.5, "duration": 0.1}
    ]})");
    std::vector<glm::vec2> seen;
    for (int i = 0; i < 8; ++i) {
        h.Step();
        seen.push_back(Input::HeldAxes());
    }
    // A hold covers its start but not its end: 0.1 plus 0.2 fills frames 1 and 2 and is over in
    // frame 3. The hold from 0.5 would last to 1.5, but the one at 0.6 replaces it, and when that
    // ends at 0.7 the axes go to zero instead of falling back to the older hold.
    EXPECT_EQ(seen, (std::vector<glm::vec2>{{1, 0}, {1, 0}, {0, 0}, {0, 0}, {0, -1}, {0.5f, 0.5f}, {0, 0}, {0, 0}}));
    // True at 0.8 s, so a replaced hold does not keep the script running to the 1.5 s it first
    // asked for.
    EXPECT_TRUE(input.Script()->Finished());
}

TEST_F(ScriptPlayback, TheClockCountsUnscaledFrameSteps) {
    Time::SetTimeScale(0.0f);  // a paused game still plays its script
    Play(R"({"events": [{"time": 0.2, "type": "pointerDown", "x": 1, "y": 1}]})");
    h.Step(2);
    // The time scale is global and would carry over into later tests, so it is put back before the
    // check.
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(Input::PointerDown());
}

// One faulty script. The message is looked for anywhere in the error, so a case may spell out
// file, line and column or just the field and the reason.
struct BadScript {
    const char* name;
    const char* text;
    const char* message;  // expected in the error
};

TEST_F(ScriptPlayback, GamepadButtonsStickAndUnplugDriveTheInput) {
    Play(R"({"events": [
        {"time": 0.1, "type": "padConnect"},
        {"time": 0.1, "type": "padDown", "button": "A"},
        {"time": 0.2, "type": "padDown", "button": "Start"},
        {"time": 0.2, "type": "stick", "x": 0.1, "y": 0.1, "duration": 0.1},
        {"time": 0.3, "type": "stick", "x": 0.0, "y": 1.0, "duration": 0.2},
        {"time": 0.3, "type": "padUp", "button": "A"},
        {"time": 0.6, "type": "padDown", "button": "B"},
        {"time": 0.7, "type": "padDisconnect"}
    ]})");
    // Connect and press share the time 0.1 and apply in the order written, so A already finds a
    // pad in this frame.
    h.Step();
    EXPECT_EQ(Input::PadsConnected(), 1);
    EXPECT_TRUE(Input::PadDown(PadButton::A));
    EXPECT_TRUE(Input::ConfirmDown());
    h.Step();
    EXPECT_TRUE(Input::PadHeld(PadButton::A));
    EXPECT_FALSE(Input::PadDown(PadButton::A)) << "a held button has no second down edge";
    EXPECT_TRUE(Input::PauseDown());
    // The stick's push of (0.1, 0.1) has a length of about 0.14 and reads as exactly zero, while
    // the full push in the next frame still reads 1.
    EXPECT_EQ(Input::PadStick(), glm::vec2(0.0f)) << "inside the dead zone";
    h.Step();
    EXPECT_TRUE(Input::PadUp(PadButton::A));
    EXPECT_FLOAT_EQ(Input::PadStick().y, 1.0f);
    h.Step();
    // The stick's hold of 0.2 s from 0.3 covers frames 3 and 4; this second step reaches 0.5,
    // where it is over.
    h.Step();
    EXPECT_EQ(Input::PadStick(), glm::vec2(0.0f)) << "the stick centres when its hold ends";
    h.Step();
    EXPECT_TRUE(Input::BackDown());
    h.Step();
    EXPECT_EQ(Input::PadsConnected(), 0);
    EXPECT_TRUE(Input::PadUp(PadButton::B)) << "pulling the pad out lets go of its buttons";
    // The script never releases Start or B, so it is the unplugging in frame 7 that lets go of
    // both.
    EXPECT_FALSE(Input::PadHeld(PadButton::Start));
}

TEST_F(ScriptPlayback, AScriptedFocusLossIsRaisedInItsFrameAndLeavesTheKeysAlone) {
    std::vector<long> frames;
    auto losing = Input::OnFocusLost().Subscribe([&] { frames.push_back(h.app.FramesRun()); });
    Play(R"({"events": [
        {"time": 0.1, "type": "keyDown", "key": "W"},
        {"time": 0.3, "type": "focusLost"}
    ]})");
    h.Step(4);
    // FramesRun counts finished frames, so a handler called during the third frame, at 0.3 s,
    // reads 2. A single entry also shows that the event is raised once.
    EXPECT_EQ(frames, std::vector<long>{2});
    // Unlike pulling the pad out, losing the focus releases nothing: W is still held a frame
    // later.
    EXPECT_TRUE(Input::KeyHeld(Key::W)) << "the script says what is held";
}

TEST(InputScriptErrors, EveryMistakeIsReportedWithItsPlace) {
    // Places are line:column, counted from 1. A wrong field is placed at the opening quote of its
    // name, as in 1:25 for "type" after {"events": [{"time": 0, and a missing one at the brace of
    // its event, as in 1:13. Numbers fail at two stages: 1e400 is too large for a double and stops
    // the JSON reader, while 1e39 fits a double but not a float, whose limit is about 3.4e38, and
    // is refused as a field.
    const BadScript cases[] = {
        {"broken JSON", "{\"events\": [\n  {\"time\": 1,, }\n]}", "bad.json:2:14: not valid JSON: syntax error"},
        {"number beyond a double", R"({"events": [{"time": 0, "type": "tap", "x": 1e400, "y": 0}]})",
         "bad.json:1:45: not valid JSON: number overflow parsing '1e400'"},
        {"not an object", "  [1, 2]", "bad.json:1:3: (top level): expected an object"},
        {"no events", "{}", "bad.json:1:1: events: missing"},
        {"events not a list", R"({"events": 3})", "bad.json:1:2: events: expected an array"},
        {"unknown top-level field", R"({"events": [], "speed": 2})", "bad.json:1:16: speed: unknown field"},
        {"event not an object", R"({"events": [5]})", "bad.json:1:13: events[0]: expected an object"},
        {"missing type", R"({"events": [{"time": 0}]})", "bad.json:1:13: events[0].type: missing"},
        {"unknown type", R"({"events": [{"time": 0, "type": "swipe"}]})",
         "bad.json:1:25: events[0].type: unknown event type 'swipe'"},
        {"missing time", R"({"events": [{"type": "pointerUp"}]})", "events[0].time: missing"},
        {"negative time", R"({"events": [{"time": -1, "type": "pointerUp"}]})", "events[0].time: must not be negative"},
        {"missing x", R"({"events": [{"time": 0, "type": "tap", "y": 3}]})", "events[0].x: missing"},
        {"x not a number", R"({"events": [{"time": 0, "type": "tap", "x": "3", "y": 3}]})",
         "events[0].x: expected a number"},
        {"x beyond a float", R"({"events": [{"time": 0, "type": "tap", "x": 1e39, "y": 3}]})",
         "events[0].x: number out of range"},
        {"unknown field", R"({"events": [{"time": 0, "type": "pointerUp", "duraton": 1}]})",
         "events[0].duraton: unknown field for a pointerUp event"},
        {"unknown key", R"({"events": [{"time": 0, "type": "keyDown", "key": "Q"}]})", "events[0].key: unknown key \"Q\""},
        {"axes out of range", R"({"events": [{"time": 0, "type": "axes", "x": 1.5, "y": 0, "duration": 1}]})",
         "events[0].x: axis value must lie in [-1, 1]"},
        {"unknown button", R"({"events": [{"time": 0, "type": "padDown", "button": "Z"}]})",
         "events[0].button: unknown gamepad button \"Z\" (known: A, B, X, Y, Start"},
        {"stick out of range", R"({"events": [{"time": 0, "type": "stick", "x": 0, "y": -2, "duration": 1}]})",
         "events[0].y: axis value must lie in [-1, 1]"},
        {"field on a plug event", R"({"events": [{"time": 0, "type": "padConnect", "button": "A"}]})",
         "events[0].button: unknown field for a padConnect event"},
        {"field on a focus event", R"({"events": [{"time": 0, "type": "focusLost", "key": "P"}]})",
         "events[0].key: unknown field for a focusLost event"},
        {"no duration", R"({"events": [{"time": 0, "type": "axes", "x": 0, "y": 0}]})", "events[0].duration: missing"},
        {"zero duration", R"({"events": [{"time": 0, "type": "drag", "from": [0, 0], "to": [1, 1], "duration": 0}]})",
         "events[0].duration: must be greater than 0"},
        {"bad point", R"({"events": [{"time": 0, "type": "drag", "from": [0], "to": [1, 1], "duration": 1}]})",
         "events[0].from: expected [x, y]"},
        {"point beyond a float", R"({"events": [{"time": 0, "type": "drag", "from": [0, 0], "to": [-1e39, 1], "duration": 1}]})",
         "events[0].to: expected [x, y]"},
        // A later event is placed on its own line, past comments that hold brackets and commas.
        {"field of a later event", "{\"events\": [\n  {\"time\": 0, \"type\": \"tap\", \"x\": 1, \"y\": 2}, // [a, {b\n"
                                   "  {\"time\": 0.1, \"type\": /* ] } */ \"keyDown\", \"key\": \"F1\"},\n"
                                   "  {\"time\": 0.2, \"type\": \"tap\",\n     \"x\": \"left\", \"y\": 2}\n]}",
         "bad.json:5:6: events[2].x: expected a number"},
        {"field missing from a later event", "{\"events\": [\n  {\"time\": 0, \"type\": \"pointerUp\"},\n"
                                             "  {\"type\": \"pointerUp\"}\n]}",
         "bad.json:3:3: events[1].time: missing"},
    };
    // The later-event cases keep brackets and commas inside comments, which would throw off a
    // search that counted them. There "x" stands after five spaces on the fifth line, hence 5:6.
    for (const BadScript& c : cases) {
        std::string error;
        EXPECT_FALSE(InputScript::Parse(c.text, "bad.json", error)) << c.name;
        EXPECT_NE(error.find(c.message), std::string::npos) << c.name << ": " << error;
    }
}

TEST(InputScriptErrors, CommentsAreAllowedAndEventsKeepFileOrderAmongEqualTimes) {
    std::string error;
    auto script = InputScript::Parse(R"({ // a tap, then F1 in the same frame
        "events": [{"time": 0.5, "type": "keyDown", "key": "F1"},
                   {"time": 0.2, "type": "tap", "x": 1, "y": 2},
                   {"time": 0.5, "type": "keyUp", "key": "F1"}]})",
                                     "ok.json", error);
    ASSERT_TRUE(script) << error;
    ASSERT_EQ(script->events.size(), 3u);
    // Sorting by time moves the tap at 0.2 to the front but must be stable for the two events at
    // 0.5. If they changed places, F1 would be released before it is pressed and would stay held.
    EXPECT_EQ(script->events[0].type, InputScriptEvent::Type::Tap);
    EXPECT_EQ(script->events[1].type, InputScriptEvent::Type::KeyDown);
    EXPECT_EQ(script->events[2].type, InputScriptEvent::Type::KeyUp);
}

TEST(InputScriptErrors, TheRunRefusesABadOrMissingScriptFile) {
    const std::string path = ::testing::TempDir() + "ostrel_bad_input.json";
    // The temporary stream closes at the end of this statement, so the text is on disk before Open
    // reads it.
    std::ofstream(path) << R"({"events": [{"time": 0, "type": "hop"}]})";
    struct Case {
        std::string file, message;
    } cases[] = {
        {path, path + ":1:25: events[0].type: unknown event type 'hop'"},
        {path + ".missing", path + ".missing: cannot open the input script"},
    };
    for (const Case& c : cases) {
        auto options = testing_support::HeadlessApp::Options();
        options.inputScript = c.file;
        Log::SetQuiet(true);
        App app(options);
        InputModule input(app);
        // Set up before Open, so that it catches the lines Open logs; the return value alone does
        // not tell why the script was refused.
        LogCapture log;
        EXPECT_FALSE(input.Open());
        // The first line is read just when there is one, so a failure with an empty log still
        // prints.
        EXPECT_TRUE(log.Contains(c.message)) << (log.Lines().empty() ? "" : log.Lines()[0].text);
    }
    std::remove(path.c_str());
}

}  // namespace
