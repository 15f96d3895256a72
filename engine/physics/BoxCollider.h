#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A box of `size` (full edge lengths in the node's local axes).
class BoxCollider final : public Collider {
public:
    glm::vec3 size{1.0f};

    BoxCollider() : Collider(ColliderShape::Box) {}
    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("size", size);
    }
    ColliderSize WorldSize(const glm::vec3& lossyScale) const override {
        return {ColliderShape::Box, glm::abs(size * lossyScale) * 0.5f, 1};
    }
};

}  // namespace engine
