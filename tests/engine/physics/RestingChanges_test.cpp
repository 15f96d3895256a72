// Colliders whose nodes stand still for many steps are looked at lightly;
// any change to them, their node or an ancestor still shows at the next step.
#include "PhysicsFixture.h"

using namespace engine;

namespace {

// One change to a scene at rest, with the contact lines that the very next step must give.
struct RestingCase {
    const char* name;
    // Two resting balls "a" (with a child trigger "c") and "b"; the change
    // is made after they have rested a while.
    void (*change)(Node* a, Node* child, Node* b, Scene& scene);
    Lines expected;
};

// TestWithParam already brings in testing::Test, so the stage is added directly; PhysicsTest would
// bring in a second one.
class RestingChanges : public ::testing::TestWithParam<RestingCase>, public PhysicsStage {};

TEST_P(RestingChanges, ShowAtTheNextStep) {
    const RestingCase& c = GetParam();
    Node* a = MakeNode("a", {0, 0, 0});
    Node* child = Ball("c", {0, 0, 0});
    // With false the child keeps its local position, so from here on it follows whatever happens
    // to "a", which has no collider itself.
    child->SetParent(a, false);
    Node* b = Ball("b", {3, 0, 0});
    // The spheres of radius 0.5 are 3 apart, so these steps must stay silent while the nodes come
    // to rest.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StepAndTake(), Lines{});
    c.change(a, child, b, scene);
    EXPECT_EQ(StepAndTake(), c.expected) << c.name;
}

const Lines kMeet{"c enter b", "b enter c"};
const Lines kNothing{};

// The changes bridge the distance of 3 in different ways. A radius of 2.8 + 0.5 reaches 3.3; the
// shifted centre, the moved ancestor and the new parent each leave 0.5 between the centres; a
// scale of 6 makes the child's radius 3 without moving it.
INSTANTIATE_TEST_SUITE_P(
    Cases, RestingChanges,
    ::testing::Values(
        RestingCase{"radius grows", [](Node*, Node*, Node* b, Scene&) { b->GetComponent<SphereCollider>()->radius = 2.8f; },
                    kMeet},
        RestingCase{"centre shifts",
                    [](Node*, Node*, Node* b, Scene&) { b->GetComponent<SphereCollider>()->center = {-2.5f, 0, 0}; },
                    kMeet},
        RestingCase{"ancestor moves", [](Node* a, Node*, Node*, Scene&) { a->SetPosition({2.5f, 0, 0}); }, kMeet},
        RestingCase{"new parent elsewhere",
                    [](Node*, Node* child, Node*, Scene& scene) {
                        Node* far = scene.CreateNode("far");
                        far->SetPosition({2.5f, 0, 0});
                        child->SetParent(far, false);
                    },
                    kMeet},
        RestingCase{"unmoved node under a moved parent",
                    [](Node* a, Node*, Node*, Scene&) { a->SetLocalScale({6, 6, 6}); }, kMeet},
        RestingCase{"both under one contact group",
                    [](Node* a, Node*, Node* b, Scene&) {
                        // This radius alone would make them meet, as in the first case, so the
                        // silence comes from the shared group.
                        b->GetComponent<SphereCollider>()->radius = 2.8f;
                        b->SetParent(a, true);
                        a->SetContactGroup(true);
                    },
                    kNothing}),
    [](const auto& info) {
        std::string name = info.param.name;
        // GoogleTest allows no spaces in the names of parameterised tests.
        for (char& ch : name)
            if (ch == ' ') ch = '_';
        return name;
    });

TEST_F(PhysicsTest, RestingPairsFollowLayerAndGroupChanges) {
    // Layer 9 is used below to part the pair without moving either ball.
    world.SetLayersCollide(0, 9, false);
    Node* root = MakeNode("root", {0, 0, 0});
    Node* a = Ball("a", {0, 0, 0});
    Node* b = Ball("b", {0.5f, 0, 0});
    a->SetParent(root, true);
    b->SetParent(root, true);
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
    for (int i = 0; i < 3; ++i) EXPECT_EQ(StepAndTake(), (Lines{"a stay b", "b stay a"}));
    // The balls overlap all the time. Each change of layer or group must end or restart the
    // contact by itself, with a fresh enter rather than a stay.
    b->SetLayer(9);
    EXPECT_EQ(StepAndTake(), (Lines{"a exit b", "b exit a"}));
    b->SetLayer(0);
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
    root->SetContactGroup(true);  // marked on a resting ancestor
    EXPECT_EQ(StepAndTake(), (Lines{"a exit b", "b exit a"}));
    root->SetContactGroup(false);
    EXPECT_EQ(StepAndTake(), (Lines{"a enter b", "b enter a"}));
}

}  // namespace
