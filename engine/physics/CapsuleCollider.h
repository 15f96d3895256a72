#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A capsule along a local axis (0 x, 1 y, 2 z). `height` is the full length,
// caps included; a height below twice the radius makes a sphere. The radius
// scales with the larger of the two other axes, the height with the long axis.
class CapsuleCollider : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    ColliderSize WorldSize(const glm::vec3& lossyScale) const override {
        int axis = direction < 0 || direction > 2 ? 1 : direction;
        glm::vec3 s = glm::abs(lossyScale);
        float r = radius * glm::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float half = glm::max(0.0f, height * s[axis] * 0.5f - r);
        return {ColliderShape::Capsule, glm::vec3(r, half, 0.0f), axis};
    }
};

}  // namespace engine
