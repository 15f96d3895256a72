/*
 * Checks the reader of animator controller JSON from both sides. A table of bad inputs runs
 * through one parameterized test that wants a null result and an exact error, while a separate
 * test reads a good controller and checks its defaults, exit time and sampled tracks. The JSON is
 * handed over as text, so the file name passed beside it shows up as the prefix of each expected
 * error.
 */
#include <gtest/gtest.h>

#include "engine/animation/AnimatorControllerJson.h"

using namespace engine;

namespace {
// One row of the table: the JSON to parse and the complete error it must give. Both pointers refer
// to string literals, so nothing here owns memory.
struct BadController {
    const char* text;
    const char* message;
};
// GoogleTest finds this overload through the argument's namespace and uses it to show the
// parameter; without it a failing row would be printed as raw bytes.
void PrintTo(const BadController& c, std::ostream* os) { *os << c.message; }
}  // namespace

class ControllerJson : public ::testing::TestWithParam<BadController> {};

TEST_P(ControllerJson, BadInputNamesTheFileAndField) {
    std::string error;
    EXPECT_EQ(ParseAnimatorController(GetParam().text, "animation/fox.json", error), nullptr);
    // The whole message is compared, not a part of it, so rewording an error in the parser means
    // changing its row here too.
    EXPECT_EQ(error, GetParam().message);
}

// The clip rows declare a state "A" that has no part in their mistake, because leaving states out
// is an error of its own, as the "{}" row shows. Indexes in the paths count from zero. The range
// rows put a time past the end of its clip: an event at 2 with length 1, and a hit at 0.6 with
// length 0.4.
INSTANTIATE_TEST_SUITE_P(
    Errors, ControllerJson,
    ::testing::Values(
        BadController{"{", "animation/fox.json: not valid JSON"},
        BadController{"{}", "animation/fox.json: states: is missing"},
        BadController{R"({"states": [ {"name": "A", "transitions": [ {"to": "B"} ]} ]})",
                      "animation/fox.json: states[0].transitions[0].to: unknown state \"B\""},
        BadController{R"({"states": [ {"name": "A", "clip": "Walk"} ]})",
                      "animation/fox.json: states[0].clip: unknown clip \"Walk\""},
        BadController{R"({"parameters": [ {"name": "Hit", "type": "trigger"} ],
                          "states": [ {"name": "A"} ],
                          "anyState": [ {"to": "A", "conditions": [ {"parameter": "Hit", "mode": "ifNot"} ]} ]})",
                      "animation/fox.json: anyState[0].conditions[0].mode: does not fit the type of parameter \"Hit\""},
        BadController{R"({"parameters": [ {"name": "Run", "type": "boolean"} ], "states": []})",
                      "animation/fox.json: parameters[0].type: must be bool, trigger or float (got \"boolean\")"},
        BadController{R"({"clips": [ {"name": "Idle", "builder": "Dance"} ], "states": [ {"name": "A"} ]})",
                      "animation/fox.json: clips[0].builder: unknown builder \"Dance\" (known: IdleBob, RunCycle, "
                      "AttackLunge, DeathFall, FadeIn, FadeOut)"},
        BadController{R"({"clips": [ {"name": "Wave", "length": 1, "tracks": [ {"path": "Arm", "property": "rotation",
                          "keys": [ {"time": 0, "value": [0, 0]} ]} ]} ], "states": [ {"name": "A"} ]})",
                      "animation/fox.json: clips[0].tracks[0].keys[0].value: must be an array of three numbers"},
        BadController{R"({"clips": [ {"name": "Wave", "length": 1, "events": [ {"time": 2, "name": "X"} ]} ],
                          "states": [ {"name": "A"} ]})",
                      "animation/fox.json: clips[0].events[0].time: must lie within the clip's length"},
        BadController{R"({"clips": [ {"name": "Bite", "builder": "AttackLunge", "length": 0.4, "hitTime": 0.6} ],
                          "states": [ {"name": "A"} ]})",
                      "animation/fox.json: clips[0].hitTime: must lie within the clip's length"},
        BadController{R"({"states": [ {"name": "A"}, {"name": "A"} ]})",
                      "animation/fox.json: states[1].name: \"A\" is declared twice"},
        BadController{R"({"states": [ {"name": "A", "loop": "yes"} ]})",
                      "animation/fox.json: states[0].loop: must be true or false"}));

TEST(ControllerJsonRead, AuthoredTracksAndExitTimes) {
    std::string error;
    auto c = ParseAnimatorController(R"({
      "parameters": [ {"name": "Open", "type": "bool", "default": true}, {"name": "Weight", "type": "float", "default": 0.5} ],
      "clips": [ {"name": "Swing", "length": 2, "tracks": [
                   {"path": "Door", "property": "rotation", "keys": [ {"time": 2, "value": [0, 90, 0]}, {"time": 0, "value": [0, 0, 0]} ]},
                   {"path": "Lamp", "property": "active", "keys": [ {"time": 0, "value": false}, {"time": 1, "value": true} ]} ]} ],
      "states": [ {"name": "Closed"}, {"name": "Swinging", "clip": "Swing", "transitions": [ {"to": "Closed", "exitTime": 0.75} ]} ],
      "defaultState": "Swinging" })",
                                     "animation/door.json", error);
    ASSERT_TRUE(c) << error;
    // Swinging is the second state, so index 1 shows that defaultState was read and the first
    // state was not simply taken.
    EXPECT_EQ(c->DefaultStateIndex(), 1);
    // Defaults are held as floats whatever the parameter's type, so the bool's true reads as 1.
    EXPECT_EQ(c->parameters[0].defaultValue, 1.0f);
    EXPECT_EQ(c->parameters[1].defaultValue, 0.5f);
    const AnimatorTransition& t = c->states[1].transitions[0];
    EXPECT_TRUE(t.hasExitTime);
    EXPECT_FLOAT_EQ(t.exitTime, 0.75f);
    EXPECT_FALSE(c->states[0].transitions.size());
    const AnimationClip* swing = c->FindClip("Swing");
    ASSERT_TRUE(swing);
    // Time 1 is halfway between the keys at 0 and 2, so y is 0 + 90 * 0.5 = 45.
    EXPECT_FLOAT_EQ(swing->tracks[0].Sample(1.0f).y, 45.0f) << "keys are sorted by time and interpolate";
    // A bool is sampled through x as 0 or 1. Interpolation would give 0.99 here; a step holds 0
    // until the key at time 1 is reached, and that key counts from exactly 1 on.
    EXPECT_EQ(swing->tracks[1].Sample(0.99f).x, 0.0f) << "active tracks step";
    EXPECT_EQ(swing->tracks[1].Sample(1.0f).x, 1.0f);
}
