#pragma once
#include <glm/glm.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A flat rectangle in the node's local x/y plane, the tap target of a 2-D icon
// placed in the world. It has a thin fixed depth so rays and volumes meet it.
class FlatBoxCollider final : public Collider {
public:
    static constexpr float kDepth = 0.02f;  // world units, whatever the scale
    glm::vec2 size{1.0f};

    FlatBoxCollider() : Collider(ColliderShape::FlatBox) {}
    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("size", size);
    }
    ColliderSize WorldSize(const glm::vec3& lossyScale) const override {
        glm::vec2 half = glm::abs(size * glm::vec2(lossyScale)) * 0.5f;
        return {ColliderShape::FlatBox, glm::vec3(half, kDepth * 0.5f), 1};
    }
};

}  // namespace engine
