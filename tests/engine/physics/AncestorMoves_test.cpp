// A collider two levels down a creature's nodes follows every change of its
// ancestors and of its own node made between steps: the step after the change finds the shape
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
                     9.0f},
        // The collider's own node, a leaf whose pose the step makes from
        // its parent's: its own changes count as much as its ancestors'.
        AncestorCase{"LeafMovesUnderAMovingRoot",
                     [](Node& r, Node&, Node& l) {
                         r.SetPosition({3, 0, 0});
                         l.SetLocalPosition({-1, 0, 0});
                     },
                     7.0f},
        AncestorCase{"LeafStretches", [](Node&, Node&, Node& l) { l.SetLocalScale({2, 1, 1}); }, 8.0f},
        AncestorCase{"LeafTurnsUnderATurnedMiddle",
                     [](Node&, Node& m, Node& l) {
                         m.SetLocalEulerAngles({0, 45, 0});
                         l.SetLocalEulerAngles({0, 45, 0});
                     },
                     9.5f},
        AncestorCase{"LeafMovesUnderANewParent",
                     [](Node& r, Node&, Node& l) {
                         Node* carrier = r.GetScene().CreateNode("carrier");
                         carrier->SetPosition({4, 0, 0});
                         l.SetParent(carrier, false);
                     },
                     5.0f},
        AncestorCase{"LeafGainsAChildAndMoves",
                     [](Node& r, Node&, Node& l) {
                         r.GetScene().CreateNode("child", &l);
                         l.SetLocalPosition({2, 0, 0});
                     },
                     7.0f},
        AncestorCase{"ChildOfTheLeafGoesAndTheRootMoves",
                     [](Node& r, Node&, Node& l) {
                         Node* child = r.GetScene().CreateNode("child", &l);
                         child->SetParent(nullptr, false);
                         r.SetPosition({3, 0, 0});
                     },
                     6.0f},
        AncestorCase{"ColliderOffWhileTheRootMoves",
                     [](Node& r, Node&, Node& l) {
                         auto* box = l.GetComponent<BoxCollider>();
                         box->SetEnabled(false);
                         r.SetPosition({3, 0, 0});
                         box->SetEnabled(true);
                     },
                     6.0f}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
