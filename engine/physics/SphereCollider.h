#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A sphere; under a non-uniform scale the radius takes the largest axis.
class SphereCollider final : public Collider {
public:
    float radius = 0.5f;

    SphereCollider() : Collider(ColliderShape::Sphere) {}
    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("radius", radius);
    }
    ColliderSize WorldSize(const glm::vec3& lossyScale) const override {
        glm::vec3 s = glm::abs(lossyScale);
        return {ColliderShape::Sphere, glm::vec3(radius * glm::max(s.x, glm::max(s.y, s.z)), 0.0f, 0.0f), 1};
    }
};

}  // namespace engine
