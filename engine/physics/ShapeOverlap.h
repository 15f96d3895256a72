#pragma once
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

// Whether two shapes overlap: true when they share interior points, false when
// they are apart or only touch. Exact for every pair of the collider shapes (a
// flat box is a box), but for two boxes, which are taken with sharp edges.
bool ShapesOverlap(const PlacedShape& a, const PlacedShape& b);

}  // namespace engine
