/*
 * Makes a filled-in controller ready to run: names of states, parameters and clips are checked and
 * turned into indices, and the clips' tracks are gathered into one shared list of channels.
 * Finalize does this from top to bottom with the Find lookups and stops at the first problem.
 * TrackFor reads the table that Finalize fills last, and returns nullptr while that table is
 * empty.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Fills in toIndex and the parameter indices, stopping at the first bad one. `where` is the
// transition's own path, such as states[0].transitions[1], and becomes the front of the message.
bool ResolveTransition(AnimatorController& c, AnimatorTransition& t, const std::string& where, std::string& error) {
    t.toIndex = c.FindState(t.to);
    if (t.toIndex < 0) {
        error = Format("{0}.to: unknown state \"{1}\"", where, t.to);
        return false;
    }
    for (size_t i = 0; i < t.conditions.size(); ++i) {
        TransitionCondition& cond = t.conditions[i];
        cond.parameterIndex = c.FindParameter(cond.parameter);
        std::string field = Format("{0}.conditions[{1}]", where, i);
        if (cond.parameterIndex < 0) {
            error = Format("{0}.parameter: unknown parameter \"{1}\"", field, cond.parameter);
            return false;
        }
        ParameterType type = c.parameters[size_t(cond.parameterIndex)].type;
        bool numeric = cond.mode == ConditionMode::Greater || cond.mode == ConditionMode::Less;
        // Greater and Less go with floats, If and IfNot with the other types: Greater on a Bool
        // gives true != false and is refused. The second half also refuses IfNot on a Trigger,
        // which the first half lets through.
        if (numeric != (type == ParameterType::Float) || (type == ParameterType::Trigger && cond.mode != ConditionMode::If)) {
            error = Format("{0}.mode: does not fit the type of parameter \"{1}\"", field, cond.parameter);
            return false;
        }
    }
    if (t.duration < 0.0f) t.duration = 0.0f;
    return true;
}

}  // namespace

int AnimatorController::FindParameter(std::string_view parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return int(i);
    return -1;
}

int AnimatorController::FindState(std::string_view stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return int(i);
    return -1;
}

const AnimationClip* AnimatorController::FindClip(std::string_view clipName) const {
    for (const AnimationClip& clip : clips)
        if (clip.name == clipName) return &clip;
    return nullptr;
}

// `clip` may be -1, as for a state without one, but `channel` must be an index into Channels().
// The pointer leads into `clips`, so it lasts only while those vectors stay unchanged.
const AnimationTrack* AnimatorController::TrackFor(int clip, int channel) const {
    if (clip < 0 || size_t(clip) >= trackOfChannel.size()) return nullptr;
    int track = trackOfChannel[size_t(clip)][size_t(channel)];
    return track < 0 ? nullptr : &clips[size_t(clip)].tracks[size_t(track)];
}

bool AnimatorController::Finalize(std::string& error) {
    // Cleared first, so that a failed run after an earlier success leaves the controller marked as
    // not finalized.
    finalized = false;
    if (states.empty()) {
        error = "states: a controller needs at least one state";
        return false;
    }
    parameterNames.clear();
    for (size_t i = 0; i < parameters.size(); ++i) {
        // The lookup returns the first match, so a name repeated at index 2 finds an earlier index
        // instead.
        if (FindParameter(parameters[i].name) != int(i)) {
            error = Format("parameters[{0}].name: \"{1}\" is declared twice", i, parameters[i].name);
            return false;
        }
        parameterNames.push_back(parameters[i].name);
    }
    for (size_t i = 0; i < clips.size(); ++i) {
        AnimationClip& clip = clips[i];
        // Written as a negation so that NaN is refused too.
        if (!(clip.length > 0.0f)) {
            error = Format("clips[{0}].length: must be greater than 0 (clip \"{1}\")", i, clip.name);
            return false;
        }
        clip.Sort();
    }
    for (size_t s = 0; s < states.size(); ++s) {
        AnimatorState& state = states[s];
        if (FindState(state.name) != int(s)) {
            error = Format("states[{0}].name: \"{1}\" is declared twice", s, state.name);
            return false;
        }
        state.clipIndex = -1;
        if (!state.clip.empty()) {
            const AnimationClip* clip = FindClip(state.clip);
            if (!clip) {
                error = Format("states[{0}].clip: unknown clip \"{1}\"", s, state.clip);
                return false;
            }
            state.clipIndex = int(clip - clips.data());
        }
        if (state.speed < 0.0f) state.speed = 0.0f;
    }
    // A second pass, so state names are known to be unique before transitions look them up.
    for (size_t s = 0; s < states.size(); ++s) {
        states[s].exitTimed = false;
        for (size_t t = 0; t < states[s].transitions.size(); ++t) {
            if (!ResolveTransition(*this, states[s].transitions[t], Format("states[{0}].transitions[{1}]", s, t), error))
                return false;
            if (states[s].transitions[t].hasExitTime) states[s].exitTimed = true;
        }
    }
    for (size_t t = 0; t < anyState.size(); ++t)
        if (!ResolveTransition(*this, anyState[t], Format("anyState[{0}]", t), error)) return false;

    defaultIndex = 0;
    if (!defaultState.empty()) {
        defaultIndex = FindState(defaultState);
        if (defaultIndex < 0) {
            error = Format("defaultState: unknown state \"{0}\"", defaultState);
            return false;
        }
    }

    // The union of driven node properties, so blends can mix two clips channel by channel.
    channels.clear();
    trackOfChannel.assign(clips.size(), {});
    std::vector<std::vector<int>> channelOfTrack(clips.size());
    for (size_t c = 0; c < clips.size(); ++c)
        for (const AnimationTrack& track : clips[c].tracks) {
            // Say clip 0 drives Arm rotation, and clip 1 drives Arm position, then Arm rotation.
            // Rotation becomes channel 0 and position channel 1, channelOfTrack is {0} and {1, 0},
            // and trackOfChannel ends as {0, -1} and {1, 0}.
            int found = -1;
            for (size_t k = 0; k < channels.size(); ++k)
                if (channels[k].path == track.path && channels[k].property == track.property &&
                    channels[k].channel == track.channel)
                    found = int(k);
            if (found < 0) {
                channels.push_back({track.path, track.property, track.channel});
                found = int(channels.size() - 1);
            }
            channelOfTrack[c].push_back(found);
        }
    posingCallsOut = std::any_of(channels.begin(), channels.end(), [](const AnimatorChannel& ch) {
        return ch.property == TrackProperty::Active || ch.property == TrackProperty::Value;
    });
    for (size_t c = 0; c < clips.size(); ++c) {
        // Waits for the complete channel list, since each row is as long as it. If two tracks of a
        // clip share a channel, the later one wins.
        trackOfChannel[c].assign(channels.size(), -1);
        for (size_t t = 0; t < channelOfTrack[c].size(); ++t) trackOfChannel[c][size_t(channelOfTrack[c][t])] = int(t);
    }
    finalized = true;
    return true;
}

}  // namespace engine
