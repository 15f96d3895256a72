// Exact overlap of the collider shapes, pair by pair: just apart, just into
// each other, rotated, and the degenerate sizes content can give.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/ShapeOverlap.h"

using namespace engine;

namespace {

// Only the first size component counts for a sphere; the axis is a filler. The rotation is written
// w first, so {1, 0, 0, 0} means no turn.
PlacedShape Sphere(glm::vec3 at, float r) { return {{ColliderShape::Sphere, {r, 0, 0}, 1}, at, {1, 0, 0, 0}}; }
// Takes half extents, so {1, 1, 1} is a cube with sides of 2.
PlacedShape Box(glm::vec3 at, glm::vec3 half, glm::quat q = {1, 0, 0, 0}) {
    return {{ColliderShape::Box, half, 1}, at, q};
}
// halfHeight is half of the straight part, without the caps: the tip is halfHeight + r from the
// centre. The axis is 0, 1 or 2 for x, y or z, before q turns it.
PlacedShape Capsule(glm::vec3 at, float r, float halfHeight, int axis = 1, glm::quat q = {1, 0, 0, 0}) {
    return {{ColliderShape::Capsule, {r, halfHeight, 0}, axis}, at, q};
}
// The axis is normalised because angleAxis expects a unit vector.
glm::quat Turn(float degrees, glm::vec3 axis) { return glm::angleAxis(glm::radians(degrees), glm::normalize(axis)); }

}  // namespace

TEST(ShapeOverlap, PairsOfShapes) {
    const glm::quat flat{1, 0, 0, 0};
    struct Case {
        const char* what;
        PlacedShape a, b;
        // Touching counts as apart: two unit spheres exactly 2 from each other do not overlap.
        bool overlap;
    };
    // Most pairs lie just either side of contact. The sphere off a box corner is 0.3 away on two
    // axes, so 0.42 in all, beyond its radius of 0.4. A cube turned by 45 degrees reaches 1.41, so
    // its edge meets a straight cube below 2.41, and two crossed ridges meet below 2.83. The
    // rounding of 0.3 is cut from inside the box: the corner's centre is at 0.7, which is 0.85
    // from the sphere at 1.3 and more than 0.3 + 0.45, though the sharp corner would be hit.
    const Case cases[] = {
        {"spheres into each other", Sphere({0, 0, 0}, 1), Sphere({1.99f, 0, 0}, 1), true},
        {"spheres just apart", Sphere({0, 0, 0}, 1), Sphere({2.01f, 0, 0}, 1), false},
        {"spheres touching", Sphere({0, 0, 0}, 1), Sphere({2, 0, 0}, 1), false},
        {"sphere inside a sphere", Sphere({0, 0, 0}, 3), Sphere({0.5f, 0, 0}, 0.1f), true},
        {"sphere on a box face", Sphere({1.49f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), true},
        {"sphere off a box face", Sphere({1.51f, 0, 0}, 0.5f), Box({0, 0, 0}, {1, 1, 1}), false},
        {"sphere off a box corner, inside its bounds", Sphere({1.3f, 1.3f, 0}, 0.4f), Box({0, 0, 0}, {1, 1, 1}),
         false},
        {"sphere in a box", Box({0, 0, 0}, {2, 2, 2}), Sphere({0.3f, 0, 0}, 0.1f), true},
        {"sphere on a turned box's corner", Sphere({1.5f, 0, 0}, 0.15f), Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 1, 0})),
         true},
        {"sphere past a turned box's face", Sphere({1.2f, 1.2f, 0}, 0.25f),
         Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})), false},
        {"sphere at a capsule's side", Sphere({0.9f, 0.8f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1), true},
        {"sphere past a capsule's cap", Sphere({0, 2.05f, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1), false},
        {"sphere at a lying capsule's cap", Sphere({1.95f, 0, 0}, 0.5f), Capsule({0, 0, 0}, 0.5f, 1, 0), true},
        {"capsules crossed", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0, 0.35f}, 0.2f, 2, 2), true},
        {"capsules crossed apart", Capsule({0, 0, 0}, 0.2f, 2, 0), Capsule({0, 0.45f, 0}, 0.2f, 2, 2), false},
        {"capsules side by side", Capsule({0, 0, 0}, 0.3f, 1), Capsule({0.59f, 0.5f, 0}, 0.3f, 1), true},
        {"capsule tip into a box", Capsule({0, 2.4f, 0}, 0.5f, 1), Box({0, 0, 0}, {1, 1, 1}), true},
        {"capsule beside a box's edge", Capsule({1.4f, 0, 1.4f}, 0.5f, 3), Box({0, 0, 0}, {1, 1, 1}), false},
        {"capsule through a box", Capsule({0, 0, 0}, 0.1f, 5, 0), Box({0, 0, 0}, {1, 1, 1}), true},
        {"turned capsule to a box's edge", Capsule({1.45f, 0, 1.45f}, 0.7f, 3, 1, Turn(30, {1, 0, 0})),
         Box({0, 0, 0}, {1, 1, 1}), true},
        {"boxes face to face", Box({0, 0, 0}, {1, 1, 1}), Box({1.99f, 0, 0}, {1, 1, 1}), true},
        {"boxes apart", Box({0, 0, 0}, {1, 1, 1}), Box({2.01f, 0.5f, 0}, {1, 1, 1}), false},
        {"boxes touching", Box({0, 0, 0}, {1, 1, 1}), Box({2, 0, 0}, {1, 1, 1}), false},
        {"turned box's edge into a box", Box({0, 0, 0}, {1, 1, 1}), Box({2.3f, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         true},
        {"turned box's edge off a box", Box({0, 0, 0}, {1, 1, 1}), Box({2.5f, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         false},
        {"ridge across ridge apart", Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         Box({0, 2.9f, 0}, {1, 1, 1}, Turn(45, {1, 0, 0})), false},
        {"ridge across ridge into each other", Box({0, 0, 0}, {1, 1, 1}, Turn(45, {0, 0, 1})),
         Box({0, 2.75f, 0}, {1, 1, 1}, Turn(45, {1, 0, 0})), true},
        {"flat box under a sphere", PlacedShape{{ColliderShape::FlatBox, {1, 1, 0.01f}, 1}, {0, 0, 0}, flat},
         Sphere({0.5f, 0, 0.3f}, 0.35f), true},
        {"sphere by a rounded box's corner", Sphere({1.3f, 1.3f, 0}, 0.45f),
         PlacedShape{{ColliderShape::Box, {1, 1, 1}, 1}, {0, 0, 0}, flat, 0.3f}, false},
        {"sphere on a rounded box's face", Sphere({1.45f, 0.5f, 0}, 0.5f),
         PlacedShape{{ColliderShape::Box, {1, 1, 1}, 1}, {0, 0, 0}, flat, 0.3f}, true},
        {"a sphere of no size in a box", Sphere({0, 0, 0}, 0), Box({0, 0, 0}, {1, 1, 1}), false},
        {"a capsule of no length is a sphere", Capsule({0, 0, 0}, 0.5f, 0), Sphere({0.9f, 0, 0}, 0.5f), true},
    };
    for (const Case& c : cases) {
        // Checked in both orders, since the answer must not depend on which shape comes first.
        EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.what << " (sides swapped)";
    }
}

// Boxes and capsules are turned by a right angle here, so the expected bounds are simply their
// sizes with two axes exchanged.
TEST(ShapeOverlap, BoundsHoldTheShape) {
    // The bounds of a turned box and capsule reach their far points.
    ShapeBounds box = BoundsOf(Box({1, 0, 0}, {1, 2, 0.5f}, Turn(90, {0, 0, 1})));
    // The turn about z lays the half extent of 2 along x, so around the centre at x = 1 the box
    // runs from -1 to 3; y gets the half extent of 1, and z keeps its 0.5.
    EXPECT_NEAR(box.lo.x, -1.0f, 1e-5f);
    EXPECT_NEAR(box.hi.x, 3.0f, 1e-5f);
    EXPECT_NEAR(box.hi.y, 1.0f, 1e-5f);
    EXPECT_NEAR(box.hi.z, 0.5f, 1e-5f);
    ShapeBounds capsule = BoundsOf(Capsule({0, 0, 0}, 0.5f, 1.0f, 1, Turn(90, {1, 0, 0})));
    // The upright capsule now lies along z and reaches 1 + 0.5 with its cap; across, only the
    // radius is left.
    EXPECT_NEAR(capsule.hi.z, 1.5f, 1e-5f);
    EXPECT_NEAR(capsule.hi.y, 0.5f, 1e-5f);
    ShapeBounds sphere = BoundsOf(Sphere({2, 3, 4}, 0.5f));
    // Compared exactly, because these halves have no rounding error in a float.
    EXPECT_EQ(sphere.lo, glm::vec3(1.5f, 2.5f, 3.5f));
}
