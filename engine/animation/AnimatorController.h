#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimationClip.h"

namespace engine {

enum class ParameterType { Bool, Trigger, Float };

struct AnimatorParameter {
    std::string name;
    ParameterType type = ParameterType::Bool;
    float defaultValue = 0.0f;  // bools and triggers: 0 or 1
};

enum class ConditionMode {
    If,       // bool true, or trigger set
    IfNot,    // bool false
    Greater,  // float > threshold
    Less,     // float < threshold
};

struct TransitionCondition {
    std::string parameter;
    ConditionMode mode = ConditionMode::If;
    float threshold = 0.0f;
    int parameterIndex = -1;  // resolved by Finalize
};

// Fires when every condition holds and, with an exit time, once the source
// state has played that share of its clip (1 = its end). Triggers among the
// conditions are consumed by the transition that fires. `duration` is the
// cross-fade in seconds (0 cuts).
struct AnimatorTransition {
    std::string to;
    std::vector<TransitionCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    bool canTransitionToSelf = false;  // any-state entries only
    int toIndex = -1;                  // resolved by Finalize
};

struct AnimatorState {
    std::string name;
    std::string clip;  // empty: a state that animates nothing
    bool loop = false;
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;
    int clipIndex = -1;     // resolved by Finalize
    bool exitTimed = false;  // some transition waits for an exit time (Finalize)
};

// One node property that some clip of the controller drives.
struct AnimatorChannel {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::string channel;
};

// A controller asset: parameters, clips, states and their transitions, and
// the any-state entries checked before the current state's own transitions.
// Filled from content (ReadAnimatorController) or by hand; Finalize resolves
// names to indices once, so a running animator never compares state names.
struct AnimatorController {
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimationClip> clips;
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyState;
    std::string defaultState;  // empty: the first state

    // Resolves names; on a dangling name returns false and sets `error` to a
    // message naming the field ("states[1].transitions[0].to: ...").
    bool Finalize(std::string& error);
    bool Finalized() const { return finalized; }

    int FindParameter(std::string_view parameterName) const;
    int FindState(std::string_view stateName) const;
    const AnimationClip* FindClip(std::string_view clipName) const;
    int DefaultStateIndex() const { return defaultIndex; }
    const std::vector<std::string>& ParameterNames() const { return parameterNames; }
    const std::vector<AnimatorChannel>& Channels() const { return channels; }
    // Some channel switches nodes on or off or hands values to components:
    // posing may then run other components' code.
    bool PosingCallsOut() const { return posingCallsOut; }
    // Track of clip `clip` driving channel `channel`, or nullptr.
    const AnimationTrack* TrackFor(int clip, int channel) const;

private:
    std::vector<std::string> parameterNames;
    std::vector<AnimatorChannel> channels;
    std::vector<std::vector<int>> trackOfChannel;  // [clip][channel] -> track index or -1
    int defaultIndex = 0;
    bool posingCallsOut = false;
    bool finalized = false;
};

}  // namespace engine
