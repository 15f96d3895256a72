#pragma once
#include <glm/glm.hpp>
#include <span>

#include "engine/physics/Collider.h"

namespace engine {

enum class CapsuleAxis { X = 0, Y = 1, Z = 2 };
inline std::span<const EnumEntry> EnumEntries(CapsuleAxis) {
    static constexpr EnumEntry entries[] = {{"X", 0}, {"Y", 1}, {"Z", 2}};
    return entries;
}

// A capsule along a local axis. `height` is the full length, caps included; a
// height below twice the radius makes a sphere. The radius scales with the
// larger of the two other axes, the height with the long axis.
class CapsuleCollider final : public Collider {
public:
    float radius = 0.5f;
    float height = 2.0f;
    CapsuleAxis direction = CapsuleAxis::Y;

    CapsuleCollider() : Collider(ColliderShape::Capsule) {}
    void Fields(FieldVisitor& v) {
        Collider::Fields(v);
        v.Field("radius", radius);
        v.Field("height", height);
        v.Field("direction", direction);
    }
    ColliderSize WorldSize(const glm::vec3& lossyScale) const override {
        int axis = int(direction);
        if (axis < 0 || axis > 2) axis = 1;
        glm::vec3 s = glm::abs(lossyScale);
        float r = radius * glm::max(s[(axis + 1) % 3], s[(axis + 2) % 3]);
        float half = glm::max(0.0f, height * s[axis] * 0.5f - r);
        return {ColliderShape::Capsule, glm::vec3(r, half, 0.0f), axis};
    }
};

}  // namespace engine
