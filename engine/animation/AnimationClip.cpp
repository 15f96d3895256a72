/*
 * Samples a track by binary search over its keys, which works only while they are in the time
 * order that Sort gives them.
 */
#include "engine/animation/AnimationClip.h"

#include <algorithm>

namespace engine {

glm::vec3 AnimationTrack::Sample(float time) const {
    if (keys.empty()) return glm::vec3(0.0f);
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // First key after `time`; there is one, and one before it.
    auto next = std::upper_bound(keys.begin(), keys.end(), time,
                                 [](float t, const TrackKey& k) { return t < k.time; });
    const TrackKey& b = *next;
    const TrackKey& a = *(next - 1);
    if (property == TrackProperty::Active) return a.value;
    float span = b.time - a.time;
    // Keys at 1 and 3 s sampled at 1.5 s give 0.5 / 2 = 0.25.
    float f = span > 0.0f ? (time - a.time) / span : 1.0f;
    return a.value + (b.value - a.value) * f;
}

void AnimationClip::Sort() {
    // Stable, so keys sharing a time keep their order and make a jump: just past it, the last one
    // counts.
    for (AnimationTrack& t : tracks)
        std::stable_sort(t.keys.begin(), t.keys.end(), [](const TrackKey& a, const TrackKey& b) { return a.time < b.time; });
    std::stable_sort(events.begin(), events.end(),
                     [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
}

}  // namespace engine
