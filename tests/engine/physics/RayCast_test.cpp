/*
 * Casts rays into small scenes and checks which collider is hit, how far away and, in some tests,
 * at what point and with what normal. Two parameterised suites aim at a single shape under a
 * parent and at a row of three boxes; the other tests cover edits between steps, far colliders,
 * rays from the camera and rays that start inside a shape. Once a collider has been through a
 * step, changes to it reach the rays at the next Step. Colliders that have not been stepped yet
 * are found by a cast straight away, with their current size and pose, and several tests rely on
 * that.
 */
#include "PhysicsFixture.h"

#include <functional>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

using namespace engine;

// Shapes follow their node's world pose and scale: a ray finds each surface
// where the scaled, rotated, offset shape puts it.
struct ShapeCase {
    const char* name;
    // Sets up the shape on node, which is already a child of parent; both start at the origin, so
    // scale or rotation set on the parent carries over to the shape.
    std::function<void(Node& parent, Node& node)> build;
    glm::vec3 origin, direction;
    float distance;
};
void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

class ShapePlacement : public PhysicsTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ShapePlacement, RayMeetsTheScaledSurface) {
    Node* parent = MakeNode("parent", {0, 0, 0});
    engine::Node* child = scene.CreateNode("shape", parent);
    GetParam().build(*parent, *child);
    // Stepping after build lets the cast see everything the case has set.
    world.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world.RayCast({GetParam().origin, GetParam().direction}, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 0.01f);
    // Asking for the base type finds the collider whatever its shape.
    EXPECT_EQ(hit.collider, child->GetComponent<Collider>());
}

template <class T>
T* Add(Node& n) {
    return n.AddComponent<T>();
}

// The ray runs along the x axis from x = 10 towards the origin, so the expected distance is 10
// minus the x of the shape's right-hand surface.
const glm::vec3 kFromRight{10, 0, 0}, kLeft{-1, 0, 0};

INSTANTIATE_TEST_SUITE_P(
    Physics, ShapePlacement,
    ::testing::Values(
        ShapeCase{"Box", [](Node&, Node& n) { Add<BoxCollider>(n)->size = {2, 1, 1}; }, kFromRight, kLeft, 9.0f},
        ShapeCase{"BoxUnderScaledParent",
                  [](Node& p, Node& n) {
                      // The half width of 1 becomes 3 through the parent's scale, so the hit comes
                      // at 10 - 3 = 7.
                      p.SetLocalScale(glm::vec3(3));
                      Add<BoxCollider>(n)->size = {2, 1, 1};
                  },
                  kFromRight, kLeft, 7.0f},
        ShapeCase{"BoxTurnedAboutY",
                  [](Node& p, Node& n) {
                      // A quarter turn lays the 4-long side along z and leaves a side of 1 along
                      // the ray: 10 - 0.5 = 9.5. Without the turn it would be 8.
                      p.SetLocalEulerAngles({0, 90, 0});
                      Add<BoxCollider>(n)->size = {4, 1, 1};
                  },
                  kFromRight, kLeft, 9.5f},
        ShapeCase{"BoxCentreScales",
                  [](Node&, Node& n) {
                      // The centre is in the node's space and scales with it: the offset of 1
                      // becomes 2 and the half width of 0.5 becomes 1, which puts the right face
                      // at x = 3.
                      n.SetLocalScale(glm::vec3(2));
                      auto* b = Add<BoxCollider>(n);
                      b->center = {1, 0, 0};
                  },
                  kFromRight, kLeft, 7.0f},
        ShapeCase{"SphereTakesLargestScale",
                  [](Node&, Node& n) {
                      // A sphere stays round and takes the largest of the three scales: 0.5 * 4 =
                      // 2, giving 8. The x scale alone would give 9.5.
                      n.SetLocalScale({1, 4, 2});
                      Add<SphereCollider>(n);
                  },
                  kFromRight, kLeft, 8.0f},
        ShapeCase{"CapsuleAlongX",
                  [](Node&, Node& n) {
                      auto* c = Add<CapsuleCollider>(n);
                      // The height counts the end caps, so 4 along x reaches x = 2. A capsule left
                      // upright would be hit at its radius, 9.5 away.
                      c->direction = CapsuleAxis::X;
                      c->height = 4;
                  },
                  kFromRight, kLeft, 8.0f},
        ShapeCase{"CapsuleRadiusScales",
                  [](Node&, Node& n) {
                      // The capsule stands along y, so the x scale acts on its radius: 0.5 * 2 =
                      // 1, giving 9.
                      n.SetLocalScale({2, 1, 1});
                      Add<CapsuleCollider>(n)->height = 4;
                  },
                  kFromRight, kLeft, 9.0f},
        ShapeCase{"CapsuleEndCap",
                  [](Node&, Node& n) { Add<CapsuleCollider>(n)->height = 4; }, glm::vec3(0, 10, 0),
                  glm::vec3(0, -1, 0), 8.0f},
        ShapeCase{"FlatBoxFace",
                  [](Node&, Node& n) { Add<FlatBoxCollider>(n)->size = {2, 2}; }, glm::vec3(0, 0, -10),
                  glm::vec3(0, 0, 1), 10.0f - FlatBoxCollider::kDepth * 0.5f},
        ShapeCase{"FlatBoxEdge",
                  [](Node&, Node& n) {
                      // The half width of 1 becomes 3 through the x scale, hence 7.
                      n.SetLocalScale({3, 1, 50});  // depth ignores the scale
                      Add<FlatBoxCollider>(n)->size = {2, 2};
                  },
                  kFromRight, kLeft, 7.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, ResizingAndMovingByCodeTakeEffectAtTheNextStep) {
    Node* n = MakeNode("box", {0, 0, 0});
    auto* box = n->AddComponent<BoxCollider>();
    world.Step(0.02f);
    RaycastHit hit;
    n->SetPosition({2, 0, 0});
    box->size = {3, 3, 3};
    // Both edits are still pending, so the ray meets the old unit box at the origin: 10 - 0.5.
    ASSERT_TRUE(world.RayCast({kFromRight, kLeft}, hit));
    EXPECT_NEAR(hit.distance, 9.5f, 0.01f);  // the pose of the last step
    world.Step(0.02f);
    ASSERT_TRUE(world.RayCast({kFromRight, kLeft}, hit));
    // Now the centre is at 2 and the half width is 1.5, so the right face is at x = 3.5.
    EXPECT_NEAR(hit.distance, 6.5f, 0.01f);
}

// Ray casts over a row of boxes at x = 5, 10, 15 on layers 1, 2, 3; the one
// at 10 is a trigger.
struct RayCase {
    const char* name;
    RayQuery query;
    glm::vec3 direction;
    const char* hits;  // nullptr: a miss
    // Not looked at when hits is nullptr.
    float distance;
};
void PrintTo(const RayCase& c, std::ostream* os) { *os << c.name; }

class RayQueries : public PhysicsTest, public ::testing::WithParamInterface<RayCase> {};

TEST_P(RayQueries, NearestHitWithinMaskDistanceAndTriggerRule) {
    // Box i sits at x = 5i on layer i, so a mask picks boxes by number, and its near face is at 5i
    // - 0.5.
    for (int i = 1; i <= 3; ++i) {
        engine::Node* n = MakeNode("box" + std::to_string(i), {5.0f * i, 0, 0}, i);
        n->AddComponent<BoxCollider>()->isTrigger = i == 2;
    }
    world.Step(0.02f);  // picks up the trigger flags
    const RayCase& c = GetParam();
    RaycastHit hit;
    bool got = world.RayCast({{0, 0, 0}, c.direction}, hit, c.query);
    ASSERT_EQ(got, c.hits != nullptr);
    // A miss ends here, as hit then has nothing to check.
    if (!got) return;
    EXPECT_EQ(hit.collider->GetNode()->Name(), c.hits);
    EXPECT_NEAR(hit.distance, c.distance, 0.01f);
    // The ray starts at the origin along x, so the point's x equals the distance. This also holds
    // for the direction of length 7, so the distance is in world units, not in multiples of the
    // direction.
    EXPECT_NEAR(hit.point.x, c.distance, 0.01f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
}

// The defaults take every layer and pass through triggers, so a case names only what it changes.
RayQuery Query(float maxDistance, uint32_t mask = kAllLayers, bool triggers = false) {
    RayQuery q;
    q.maxDistance = maxDistance;
    q.layerMask = mask;
    q.hitTriggers = triggers;
    return q;
}

// The near faces are at 4.5, 9.5 and 14.5. A limit of 4.4 misses box1 and 4.6 reaches it, while a
// limit of 10 stops short of box3. With layers 2 and 3 in the mask, the trigger box2 is passed
// over for box3 unless triggers are asked for. A zero direction is a plain miss.
INSTANTIATE_TEST_SUITE_P(
    Physics, RayQueries,
    ::testing::Values(RayCase{"Nearest", Query(kUnlimited), {1, 0, 0}, "box1", 4.5f},
                      RayCase{"DirectionNeedNotBeUnit", Query(kUnlimited), {7, 0, 0}, "box1", 4.5f},
                      RayCase{"MaskSkipsNearer", Query(kUnlimited, LayerBit(3)), {1, 0, 0}, "box3", 14.5f},
                      RayCase{"TriggersSkippedByDefault", Query(kUnlimited, LayerBit(2) | LayerBit(3)), {1, 0, 0},
                              "box3", 14.5f},
                      RayCase{"TriggersHitWhenAsked", Query(kUnlimited, LayerBit(2) | LayerBit(3), true),
                              {1, 0, 0}, "box2", 9.5f},
                      RayCase{"EmptyMaskMisses", Query(kUnlimited, 0), {1, 0, 0}, nullptr, 0},
                      RayCase{"TooShort", Query(4.4f), {1, 0, 0}, nullptr, 0},
                      RayCase{"JustLongEnough", Query(4.6f), {1, 0, 0}, "box1", 4.5f},
                      RayCase{"ShortRayIsNotStretched", Query(10.0f, LayerBit(3)), {1, 0, 0}, nullptr, 0},
                      RayCase{"PointingAway", Query(kUnlimited), {-1, 0, 0}, nullptr, 0},
                      RayCase{"ZeroDirection", Query(kUnlimited), {0, 0, 0}, nullptr, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(PhysicsTest, UnlimitedRayReachesFarColliders) {
    MakeNode("far", {0, 0, 4000})->AddComponent<SphereCollider>();
    MakeNode("near", {0, 0, -3})->AddComponent<SphereCollider>();
    RaycastHit hit;
    // No query is passed, so the default one must have no short limit: the surface is at 4000 -
    // 0.5. The sphere behind the start is much closer but must not count.
    ASSERT_TRUE(world.RayCast({{0, 0, 0}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->GetNode()->Name(), "far");
    EXPECT_NEAR(hit.distance, 3999.5f, 0.05f);

    // A trigger beyond every solid, hit only by a ray that asks for triggers.
    engine::Node* farther = MakeNode("farther", {0, 0, 9000}, 4);
    farther->AddComponent<SphereCollider>()->isTrigger = true;
    RayQuery triggersToo;
    triggersToo.hitTriggers = true;
    triggersToo.layerMask = LayerBit(4);
    ASSERT_TRUE(world.RayCast({{0, 0, 0}, {0, 0, 1}}, hit, triggersToo));
    EXPECT_EQ(hit.collider->GetNode()->Name(), "farther");
    EXPECT_NEAR(hit.distance, 8999.5f, 0.1f);
    triggersToo.hitTriggers = false;
    // A miss rather than "far", because the mask still admits only layer 4.
    EXPECT_FALSE(world.RayCast({{0, 0, 0}, {0, 0, 1}}, hit, triggersToo));
}

TEST_F(PhysicsTest, ScreenRayGoesFromTheMainCameraThroughThePoint) {
    Screen::SetSize(1000, 2000);
    RaycastHit hit;
    EXPECT_FALSE(world.ScreenRayCast({500, 1000}, hit));  // no camera
    MakeNode("camera", {0, 0, -10})->AddComponent<Camera>();
    Node* icon = MakeNode("icon", {0, 0, 0});
    icon->AddComponent<FlatBoxCollider>()->size = {1, 1};
    // The middle of the 1000 by 2000 screen looks straight along +z from the camera at z = -10, so
    // it meets the icon's front face, half the depth before z = 0.
    ASSERT_TRUE(world.ScreenRayCast({500, 1000}, hit));
    EXPECT_EQ(hit.collider->GetNode(), icon);
    EXPECT_NEAR(hit.point.z, -FlatBoxCollider::kDepth * 0.5f, 1e-3f);
    // The bottom-left corner of the screen looks well past the icon.
    EXPECT_FALSE(world.ScreenRayCast({0, 0}, hit));
    // The screen size is static and outlives this test, so it is not left at the odd size used
    // here.
    Screen::SetSize(1080, 1920);
}

TEST_F(PhysicsTest, RayStartingInsideAColliderPassesOutOfIt) {
    MakeNode("around", {0, 0, 0})->AddComponent<SphereCollider>()->radius = 2.0f;
    MakeNode("beyond", {0, 0, 5})->AddComponent<BoxCollider>();
    MakeNode("capsule", {0, 0, -5})->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    // The start is within the sphere of radius 2, whose far side is not reported; the next surface
    // is the box face at z = 4.5, 4 away.
    ASSERT_TRUE(world.RayCast({{0, 0, 0.5f}, {0, 0, 1}}, hit));
    EXPECT_EQ(hit.collider->GetNode()->Name(), "beyond");
    EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-4f);
    // The box around the start is skipped in the same way, and the sphere is met from outside at z
    // = 2.
    ASSERT_TRUE(world.RayCast({{0, 0, 5}, {0, 0, -1}}, hit));  // from inside the box
    EXPECT_EQ(hit.collider->GetNode()->Name(), "around");
    EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
    // This start is just outside the sphere and heads away from it, so only the capsule is in the
    // way.
    ASSERT_TRUE(world.RayCast({{0, 0, -2.5f}, {0, 0, -1}}, hit));
    EXPECT_EQ(hit.collider->GetNode()->Name(), "capsule");
    EXPECT_NEAR(hit.distance, 2.0f, 1e-4f);  // the capsule's side at z = -4.5
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
}
