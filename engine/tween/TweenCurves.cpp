/*
 * Stateless maths for tween motion; PrepareSlerp must run before Slerp, which needs its possibly
 * flipped end, its arc and that arc's inverse sine.
 */
#include "engine/tween/TweenCurves.h"

#include <cmath>

namespace engine {
namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

float TweenCurves::Punch(float t, int vibrato, float elasticity) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    if (vibrato < 1) vibrato = 1;
    float wave = std::sin(kTwoPi * float(vibrato) * t);
    // With vibrato 2 at t 0.375 the sine is -1, so the result is -0.625 * elasticity.
    if (wave < 0.0f) wave *= elasticity;
    return wave * (1.0f - t);
}

float TweenCurves::Hop(float t, int jumps) {
    if (t <= 0.0f || t >= 1.0f) return 0.0f;
    if (jumps < 1) jumps = 1;
    float s = t * float(jumps);
    // Two jumps at t 0.25 give 0.5, an apex; at t 0.5 this wraps to 0, a landing.
    float local = s - std::floor(s);
    return 4.0f * local * (1.0f - local);
}

float TweenCurves::PrepareSlerp(const glm::quat& a, glm::quat& b) {
    float cosArc = glm::dot(a, b);
    // q and -q are the same rotation, so negating changes only the route.
    if (cosArc < 0.0f) {
        b = -b;
        cosArc = -cosArc;
    }
    // Zero selects Slerp's blend, and acos never sees a dot rounded above 1, which would give NaN.
    return cosArc > 0.9995f ? 0.0f : std::acos(cosArc);
}

glm::quat TweenCurves::Slerp(const glm::quat& a, const glm::quat& b, float arc, float invSinArc, float t) {
    if (arc <= 0.0f) return glm::normalize(a + (b - a) * t);  // nearly equal: a straight blend is exact enough
    return a * (std::sin((1.0f - t) * arc) * invSinArc) + b * (std::sin(t * arc) * invSinArc);
}

glm::quat TweenCurves::LookRotation(const glm::vec3& dirIn) {
    if (glm::dot(dirIn, dirIn) < 1e-12f) return glm::quat(1, 0, 0, 0);
    glm::vec3 dir = glm::normalize(dirIn);
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), dir);
    // Straight up or down, the cross product vanishes and could not be normalized.
    if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);
    right = glm::normalize(right);
    glm::vec3 up = glm::cross(dir, right);
    return glm::normalize(glm::quat_cast(glm::mat3(right, up, dir)));
}

}  // namespace engine
