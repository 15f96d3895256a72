#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

// Settings of a ready-made clip; zero means the builder's default. All
// tracks are relative to the pose of the driven node, so a clip fits any
// model size and layout.
struct ClipBuildParams {
    std::string target;             // path of the moved node under the animated node ("" = itself)
    std::vector<std::string> legs;  // run cycle: leg paths; odd and even legs swing in opposite phase
    float length = 0.0f;            // seconds
    float amount = 0.0f;            // idle: bob height; run: leg swing degrees; attack: lunge distance;
                                    // death: fall angle degrees; fades: unused
    float height = 0.0f;            // run: body bob height; death: how far the body sinks
    float hitTime = -1.0f;          // attack: seconds to the hit frame (default: half the length)
    std::string eventName;          // attack: hit-frame event (default "AttackComplete")
    std::string channel;            // fades: value channel of the cover (default "Alpha")
};

// Procedural clips for the generated creatures and the screen fade, named so
// that content can ask for them: "IdleBob", "RunCycle", "AttackLunge",
// "DeathFall", "FadeIn", "FadeOut".
class ClipBuilders {
public:
    // Loops: the target bobs up by `amount` (0.05) and back over `length` (1.2 s).
    static AnimationClip IdleBob(const ClipBuildParams& p);
    // Loops: legs swing about x by +-`amount` (30 degrees) over `length` (0.5 s),
    // the target bobs twice per cycle by `height` (0.04).
    static AnimationClip RunCycle(const ClipBuildParams& p);
    // Once: a wind-up, a lunge forward (+z) by `amount` (0.3) and back over
    // `length` (0.5 s); the hit-frame event fires at the deepest point.
    static AnimationClip AttackLunge(const ClipBuildParams& p);
    // Once: the target tips over about z by `amount` (90 degrees) in the first
    // two thirds of `length` (0.8 s) and sinks by `height` (0).
    static AnimationClip DeathFall(const ClipBuildParams& p);
    // Once: the cover node is switched on and its `channel` goes 0 -> 1 over `length` (0.5 s).
    static AnimationClip FadeIn(const ClipBuildParams& p);
    // Once: the channel goes 1 -> 0 over `length` (0.5 s), then the cover switches off.
    static AnimationClip FadeOut(const ClipBuildParams& p);

    // Builds by builder name; false for an unknown name.
    static bool Build(std::string_view builder, const ClipBuildParams& p, AnimationClip& out);
    static const std::vector<std::string>& Names();
};

}  // namespace engine
