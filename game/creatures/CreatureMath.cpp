/*
 * Turns direction vectors by a limited angle and converts directions into upright rotations,
 * handling near-zero lengths apart so that no division by zero yields NaN.
 */
#include "game/creatures/CreatureMath.h"

#include <algorithm>
#include <cmath>

namespace Ostrel {
namespace {
constexpr float kTiny = 1e-6f;
}

glm::vec3 SafeNormalize(const glm::vec3& v) {
    float length = glm::length(v);
    return length > kTiny ? v / length : glm::vec3(0.0f);
}

glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxRadians) {
    float length = glm::length(from);
    glm::vec3 a = SafeNormalize(from);
    glm::vec3 b = SafeNormalize(to);
    // A zero target has to leave here: its dot product with a is 0, which would read as a 90
    // degree angle and start a turn about up.
    if (b == glm::vec3(0.0f)) return from;
    if (a == glm::vec3(0.0f)) return b * length;
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN.
    float angle = std::acos(std::clamp(glm::dot(a, b), -1.0f, 1.0f));
    if (angle <= maxRadians) return b * length;
    glm::vec3 axis = glm::cross(a, b);
    if (glm::length(axis) < kTiny) axis = glm::vec3(0, 1, 0);  // opposite: turn about up
    glm::vec3 turned = glm::angleAxis(std::max(maxRadians, 0.0f), glm::normalize(axis)) * a;
    return turned * length;
}

glm::quat YawRotation(const glm::vec3& direction) {
    glm::vec2 flat(direction.x, direction.z);
    if (glm::length(flat) < kTiny) return glm::quat(1.0f, 0.0f, 0.0f, 0.0f);
    // Direction (1, 0, 0) gives a yaw of 90 degrees and, in w, x, y, z order, the quaternion
    // (0.707, 0, 0.707, 0).
    float yaw = std::atan2(flat.x, flat.y);  // +z toward +x is a positive turn
    // glm's constructor order is (w, x, y, z).
    return glm::quat(std::cos(yaw * 0.5f), 0.0f, std::sin(yaw * 0.5f), 0.0f);
}

}  // namespace Ostrel
