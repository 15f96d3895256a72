#pragma once
#include <algorithm>
#include <cmath>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"

namespace engine {

// A collider shape placed in the world: its size, the world position of its
// centre and its rotation. A box may have rounded edges and corners: it is
// then a box smaller by `rounding` on each side grown by a ball of that radius
// (the solid bodies' boxes are, by their collision margin).
struct PlacedShape {
    ColliderSize size;
    glm::vec3 center{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float rounding = 0.0f;
};

// An axis-aligned box around a shape.
struct ShapeBounds {
    glm::vec3 lo{0.0f}, hi{0.0f};
};

ShapeBounds BoundsOf(const PlacedShape& s);

// Squared distance from a point to a box's core (the box less its rounding).
inline float PointBox2(const glm::vec3& p, const PlacedShape& box) {
    glm::vec3 local = glm::conjugate(box.rotation) * (p - box.center);
    // Without a branch per axis: which side of the box the point lies on is
    // a toss-up in a crowd.
    float d2 = 0.0f;
    for (int i = 0; i < 3; ++i) {
        float h = std::max(box.size.halfExtents[i] - box.rounding, 0.0f);
        float out = std::max(std::fabs(local[i]) - h, 0.0f);
        d2 += out * out;
    }
    return d2;
}

inline bool IsBox(const PlacedShape& s) {
    return s.size.shape == ColliderShape::Box || s.size.shape == ColliderShape::FlatBox;
}

// ShapesOverlap for the pairs without a sphere or with a capsule.
bool OtherShapesOverlap(const PlacedShape& a, const PlacedShape& b);

// Whether two shapes overlap: true when they share interior points, false when
// they are apart or only touch. Exact for every pair of the collider shapes (a
// flat box is a box), but for two boxes, which are taken with sharp edges.
// Two spheres and a sphere with a box, most pairs of a crowd, are tested here
// (inline, for the callers that test many pairs).
inline bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b) {
    bool sphereA = a.size.shape == ColliderShape::Sphere, sphereB = b.size.shape == ColliderShape::Sphere;
    if (sphereA && sphereB) {
        glm::vec3 q = b.center - a.center;
        float reach = a.size.halfExtents.x + b.size.halfExtents.x;
        return glm::dot(q, q) < reach * reach;
    }
    if ((sphereA && IsBox(b)) || (sphereB && IsBox(a))) {
        const PlacedShape& sphere = sphereA ? a : b;
        const PlacedShape& box = sphereA ? b : a;
        float reach = sphere.size.halfExtents.x + box.rounding;
        return PointBox2(sphere.center, box) < reach * reach;
    }
    return OtherShapesOverlap(a, b);
}

}  // namespace engine
