// A collider two levels down a creature's nodes follows every change of its
// ancestors made between steps: the step after the change finds the shape
// where the new world pose puts it, and a change undone before the step
// leaves it where it was.
#include "PhysicsFixture.h"

#include <functional>

using namespace engine;

namespace {
const glm::vec3 kFromRight{10, 0, 0}, kLeft{-1, 0, 0};

struct AncestorCase {
    const char* name;
    // Applied after the first step to the root, the middle node and the
    // collider's node; a 2-wide box starts at x = 0, its right face at x = 1.
    std::function<void(Node& root, Node& middle, Node& leaf)> change;
    float distance;  // of the ray from x = 10 toward -x after the next step
};
void PrintTo(const AncestorCase& c, std::ostream* os) { *os << c.name; }

class AncestorMoves : public PhysicsTest, public ::testing::WithParamInterface<AncestorCase> {};

TEST_P(AncestorMoves, TheNextStepSeesTheNewWorldPose) {
    Node* root = MakeNode("root", {0, 0, 0});
    Node* middle = scene.CreateNode("middle", root);
    Node* leaf = scene.CreateNode("leaf", middle);
    auto* box = leaf->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    world.Step(0.02f);
    RaycastHit hit;
    ASSERT_TRUE(world.RayCast({kFromRight, kLeft}, hit));
    ASSERT_NEAR(hit.distance, 9.0f, 0.01f);

    GetParam().change(*root, *middle, *leaf);
    world.Step(0.02f);
    ASSERT_TRUE(world.RayCast({kFromRight, kLeft}, hit));
    EXPECT_NEAR(hit.distance, GetParam().distance, 0.01f);
    EXPECT_EQ(hit.collider, box);
}

INSTANTIATE_TEST_SUITE_P(
    Physics, AncestorMoves,
    ::testing::Values(
        AncestorCase{"RootMoves", [](Node& r, Node&, Node&) { r.SetPosition({3, 0, 0}); }, 6.0f},
        AncestorCase{"RootScales", [](Node& r, Node&, Node&) { r.SetLocalScale(glm::vec3(2)); }, 8.0f},
        // Turned a quarter about y, the box's 1-deep side faces the ray.
        AncestorCase{"MiddleTurns", [](Node&, Node& m, Node&) { m.SetLocalEulerAngles({0, 90, 0}); }, 9.5f},
        AncestorCase{"MiddleMovesAndTheRootScales",
                     [](Node& r, Node& m, Node&) {
                         m.SetLocalPosition({1, 0, 0});
                         r.SetLocalScale(glm::vec3(2));
                     },
                     6.0f},
        AncestorCase{"MiddleMovesUnderANewParent",
                     [](Node& r, Node& m, Node&) {
                         Node* carrier = r.GetScene().CreateNode("carrier");
                         carrier->SetPosition({4, 0, 0});
                         m.SetParent(carrier, false);  // keeps its local pose: lands at x = 4
                     },
                     5.0f},
        AncestorCase{"RootMovesAndComesBack",
                     [](Node& r, Node& m, Node& l) {
                         r.SetPosition({3, 0, 0});
                         (void)l.Position();  // read while moved
                         (void)m.Position();
                         r.SetPosition({0, 0, 0});
                     },
                     9.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
