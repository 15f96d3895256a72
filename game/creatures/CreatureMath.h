#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace Ostrel {

// The unit vector of v, or zero when v is (nearly) zero: no NaN.
glm::vec3 SafeNormalize(const glm::vec3& v);
// Turns `from` toward `to` by at most maxRadians, keeping the length of
// `from`. Opposite directions turn about world up; zero vectors give `to`'s
// direction at `from`'s length.
glm::vec3 RotateTowards(const glm::vec3& from, const glm::vec3& to, float maxRadians);
// The rotation about world up alone that faces `direction` (its horizontal
// part); identity for a vertical or zero direction.
glm::quat YawRotation(const glm::vec3& direction);

}  // namespace Ostrel
