#pragma once
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/animation/AnimatorController.h"

namespace engine {

// Reads a controller from its content JSON and finalizes it:
//
//   { "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Death", "type": "trigger"},
//                     {"name": "Blend", "type": "float", "default": 0.5} ],
//     "clips": [ {"name": "Run", "builder": "RunCycle", "legs": ["LegL", "LegR"], "length": 0.4},
//                {"name": "Wave", "length": 1, "tracks": [ {"path": "Arm", "property": "rotation",
//                   "relative": true, "keys": [ {"time": 0, "value": [0, 0, 0]}, ... ] } ],
//                 "events": [ {"time": 0.5, "name": "Waved"} ] } ],
//     "states": [ {"name": "Idle", "clip": "Idle", "loop": true, "speed": 1,
//                  "transitions": [ {"to": "Run", "conditions": [ {"parameter": "Run", "mode": "if"} ],
//                                    "duration": 0.1, "exitTime": 0.9} ] } ],
//     "anyState": [ {"to": "Death", "conditions": [ {"parameter": "Death"} ]} ],
//     "defaultState": "Idle" }
//
// Properties: position, rotation (Euler degrees), scale, active (bool values),
// value (float values, with "channel"). Condition modes: if, ifNot, greater,
// less (with "threshold"); the mode defaults to "if". A transition has an exit
// time exactly when "exitTime" is given. A clip built by a builder takes the
// ClipBuildParams fields (target, legs, length, amount, height, hitTime,
// eventName, channel) and may add "events".
//
// On bad input returns nullptr and sets `error` to "<source>: <field>: <problem>".
std::shared_ptr<AnimatorController> ReadAnimatorController(const nlohmann::json& json, std::string_view source,
                                                           std::string& error);

// The same with the field ("states[0].transitions[1].to") and the problem apart.
struct ControllerReadError {
    std::string field;
    std::string problem;
};
std::shared_ptr<AnimatorController> ReadAnimatorController(const nlohmann::json& json, std::string_view name,
                                                           ControllerReadError& error);
// Same from text (a parse error names the source too).
std::shared_ptr<AnimatorController> ParseAnimatorController(std::string_view text, std::string_view source,
                                                            std::string& error);

}  // namespace engine
