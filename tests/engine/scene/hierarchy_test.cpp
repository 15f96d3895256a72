#include <gtest/gtest.h>

#include <glm/gtc/epsilon.hpp>

#include "support/HeadlessApp.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

struct Marker : Component {
    int id = 0;
};

using testing_support::ExpectNear;

struct Hierarchy : ::testing::Test {
    testing_support::HeadlessApp host;
    Scene& scene = host.Scene();
};

}  // namespace

TEST_F(Hierarchy, PathsSiblingOrderAndLookups) {
    Node* creature = scene.CreateNode("Creature");
    Node* food = scene.CreateNode("Food", creature);
    Node* model = scene.CreateNode("Model", food);
    Node* loot = scene.CreateNode("Loot", food);
    EXPECT_EQ(creature->Find("Food/Model"), model);
    EXPECT_EQ(creature->Find("Food/Nothing"), nullptr);
    EXPECT_EQ(food->ChildCount(), 2);
    EXPECT_EQ(loot->SiblingIndex(), 1);
    loot->SetSiblingIndex(0);
    EXPECT_EQ(food->GetChild(0), loot);

    model->AddComponent<Marker>()->id = 1;
    loot->AddComponent<Marker>()->id = 2;
    // Depth first in child order: Loot now comes first.
    EXPECT_EQ(creature->GetComponentInChildren<Marker>()->id, 2);
    loot->SetActive(false);
    EXPECT_EQ(creature->GetComponentInChildren<Marker>()->id, 1);
    EXPECT_EQ(creature->GetComponentInChildren<Marker>(true)->id, 2);
    EXPECT_EQ(model->GetComponentInParent<Marker>()->id, 1);
    creature->AddComponent<Marker>()->id = 3;
    EXPECT_EQ(food->GetComponentInParent<Marker>()->id, 3);
    EXPECT_EQ(scene.FindAll<Marker>().size(), 2u) << "inactive nodes are not found";
    EXPECT_EQ(scene.FindNode("Loot"), nullptr);
    EXPECT_EQ(scene.FindNode("Model"), model);
}

TEST_F(Hierarchy, WorldPoseComposesAndReparentingCanKeepIt) {
    Node* parent = scene.CreateNode("parent");
    parent->SetLocalPosition({10, 0, 0});
    parent->SetLocalEulerAngles({0, 90, 0});
    parent->SetLocalScale(glm::vec3(2.0f));
    Node* child = scene.CreateNode("child", parent);
    child->SetLocalPosition({0, 0, 1});
    // +90 about y turns +z toward +x; scaled by 2.
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->Forward(), {1, 0, 0});

    Node* other = scene.CreateNode("other");
    other->SetLocalPosition({0, 5, 0});
    child->SetParent(other, true);
    ExpectNear(child->Position(), {12, 0, 0});
    ExpectNear(child->LocalPosition(), {12, -5, 0});
    ExpectNear(child->LossyScale(), {2, 2, 2});
    child->SetParent(parent, false);
    ExpectNear(child->Position(), parent->TransformPoint(child->LocalPosition()));
}

TEST_F(Hierarchy, EulerAnglesRoundTripInZxyOrder) {
    const glm::vec3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {300, 200, 100}, {45, 270, 0}};
    for (const glm::vec3& e : cases) {
        glm::quat q = QuatFromEuler(e);
        glm::quat back = QuatFromEuler(EulerFromQuat(q));
        EXPECT_NEAR(std::abs(glm::dot(q, back)), 1.0f, 1e-5f) << e.x << "," << e.y << "," << e.z;
    }
    // z first, then x, then y: a roll then a yaw keeps forward on the yawed axis.
    glm::quat q = QuatFromEuler({0, 90, 45});
    ExpectNear(q * glm::vec3(0, 0, 1), {1, 0, 0});
}

TEST_F(Hierarchy, ReparentingUnderAnInactiveNodeDeactivates) {
    Node* off = scene.CreateNode("off");
    off->SetActive(false);
    Node* n = scene.CreateNode("n");
    auto* m = n->AddComponent<Marker>();
    EXPECT_TRUE(m->IsActiveAndEnabled());
    n->SetParent(off);
    EXPECT_FALSE(m->IsActiveAndEnabled());
    n->SetParent(nullptr);
    EXPECT_TRUE(m->IsActiveAndEnabled());
}
