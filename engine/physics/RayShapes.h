#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// Exact ray tests against the collider shapes, placed at `center` with
// `rotation`. `dir` is unit length. On a hit within (0, maxT] returns true with
// the distance and the outward surface normal. A ray that starts inside a
// shape does not hit it.
bool RayShape(const ColliderSize& shape, const glm::vec3& center, const glm::quat& rotation,
              const glm::vec3& origin, const glm::vec3& dir, float maxT, float& t, glm::vec3& normal);

}  // namespace engine
