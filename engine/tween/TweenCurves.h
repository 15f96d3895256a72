#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Shapes shared by the tween kinds, as plain functions of the tween fraction.
struct TweenCurves {
    // Offset factor of a punch at fraction t: starts and ends at exactly 0,
    // swings `vibrato` times toward +1 with a linearly fading amplitude; the
    // swings back reach `elasticity` (0..1) of the forward ones.
    static float Punch(float t, int vibrato, float elasticity);
    // Height factor of `jumps` equal hops at fraction t: 0 at every landing, 1 at each apex.
    static float Hop(float t, int jumps);
    // Prepares a spherical interpolation from a to b by the shorter way round:
    // flips b onto a's side when needed and returns the arc angle (radians).
    static float PrepareSlerp(const glm::quat& a, glm::quat& b);
    // Spherical interpolation along a prepared arc; t may leave [0, 1] (back eases).
    static glm::quat Slerp(const glm::quat& a, const glm::quat& b, float arc, float invSinArc, float t);
    // World rotation whose forward (+z) points along dir, up kept near +y.
    static glm::quat LookRotation(const glm::vec3& dir);
};

}  // namespace engine
