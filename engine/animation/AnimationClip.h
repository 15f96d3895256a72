#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// What a track drives on its node.
enum class TrackProperty {
    Position,  // local position
    Rotation,  // local rotation, keyed as Euler degrees (z, x, y) so spins past 180 keep their sense
    Scale,     // local scale
    Active,    // the node's own active flag; a step track (value.x > 0.5 is on)
    Value,     // a named float handed to the node's components (Component::OnAnimationValue)
};

struct TrackKey {
    float time = 0.0f;
    glm::vec3 value{0.0f};
};

// Keys of one property of one node. `path` is a child path under the
// animated node ("" is the animated node itself). Keys interpolate linearly
// (Active steps: each key holds until the next) and the first and last key
// hold outside them.
// A relative track is applied on top of the node's pose when the animator
// bound it: position and rotation add, scale multiplies. Procedural clips use
// relative tracks, so they fit any model.
struct AnimationTrack {
    std::string path;
    TrackProperty property = TrackProperty::Position;
    std::string channel;  // Value tracks: the name handed to components
    bool relative = false;
    std::vector<TrackKey> keys;  // sorted by time

    glm::vec3 Sample(float time) const;
};

// A named operation called on the components of the animated node when the
// clip passes `time` (Component::OnAnimationEvent).
struct AnimationEvent {
    float time = 0.0f;
    std::string name;
};

struct AnimationClip {
    std::string name;
    float length = 1.0f;  // seconds
    std::vector<AnimationTrack> tracks;
    std::vector<AnimationEvent> events;  // sorted by time

    // Sorts keys and events; call after filling the clip by hand.
    void Sort();
};

}  // namespace engine
