// World poses are cached per node; every change of a local transform or a
// parent must reach the cached reads of the node and its whole subtree, and
// the cached values must be exactly those of a fresh walk down from the root.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <string>
#include <vector>

#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// The world pose by a fresh walk down from the root, each node's local
// transform applied after its parent's world one.
glm::mat4 WalkMatrix(const Node* n) {
    glm::mat4 m = glm::translate(glm::mat4(1.0f), n->LocalPosition());
    m *= glm::mat4_cast(n->LocalRotation());
    m = glm::scale(m, n->LocalScale());
    return n->Parent() ? WalkMatrix(n->Parent()) * m : m;
}
glm::quat WalkRotation(const Node* n) {
    return n->Parent() ? WalkRotation(n->Parent()) * n->LocalRotation() : n->LocalRotation();
}
glm::vec3 WalkScale(const Node* n) {
    return n->Parent() ? WalkScale(n->Parent()) * n->LocalScale() : n->LocalScale();
}
glm::vec3 WalkPosition(const Node* n) {
    return n->Parent() ? glm::vec3(WalkMatrix(n->Parent()) * glm::vec4(n->LocalPosition(), 1.0f)) : n->LocalPosition();
}

struct WorldCache : ::testing::Test {
    testing_support::HeadlessApp host;
    Scene& scene = host.Scene();
    // root > a > b > c, and a second root `other` with a child `d`.
    Node* root = scene.CreateNode("Root");
    Node* a = scene.CreateNode("A", root);
    Node* b = scene.CreateNode("B", a);
    Node* c = scene.CreateNode("C", b);
    Node* other = scene.CreateNode("Other");
    Node* d = scene.CreateNode("D", other);

    std::vector<Node*> All() const { return {root, a, b, c, other, d}; }
    // Every cached read of every node, compared bit for bit with the walk.
    void ExpectAllMatchTheWalk(const std::string& after) const {
        for (const Node* n : All()) {
            SCOPED_TRACE(after + ", node " + n->Name());
            EXPECT_EQ(n->LocalToWorld(), WalkMatrix(n));
            EXPECT_EQ(n->Position(), WalkPosition(n));
            EXPECT_EQ(n->Rotation(), WalkRotation(n));
            EXPECT_EQ(n->LossyScale(), WalkScale(n));
        }
    }
};

}  // namespace

TEST_F(WorldCache, EveryChangeReachesTheNodeAndItsSubtree) {
    const glm::quat turn = glm::angleAxis(0.7f, glm::normalize(glm::vec3(0.3f, 1.0f, -0.2f)));
    struct Step {
        const char* what;
        std::function<void()> change;
    };
    const std::vector<Step> steps = {
        {"the root moves", [&] { root->SetLocalPosition({3.1f, -2.0f, 7.3f}); }},
        {"the root turns", [&] { root->SetLocalRotation(turn); }},
        {"the root grows", [&] { root->SetLocalScale({1.5f, 0.7f, 2.0f}); }},
        {"a middle node moves", [&] { a->SetLocalPosition({0.3f, 1.1f, -0.9f}); }},
        {"a middle node turns by Euler angles", [&] { a->SetLocalEulerAngles({10.0f, 33.0f, -12.0f}); }},
        {"a middle node rotates in place", [&] { b->Rotate({5.0f, -40.0f, 2.0f}); }},
        {"a deep node is placed in world space", [&] { c->SetPosition({-4.0f, 2.5f, 1.25f}); }},
        {"a deep node is turned in world space", [&] { c->SetRotation(turn); }},
        {"a middle node looks at a point", [&] { b->LookAt({10.0f, 0.0f, -3.0f}); }},
        {"a middle node is given world angles", [&] { a->SetEulerAngles({0.0f, 90.0f, 45.0f}); }},
        {"a subtree moves under the other root, keeping its pose", [&] { b->SetParent(d); }},
        {"the other root moves the moved subtree", [&] { other->SetLocalPosition({-8.0f, 0.5f, 2.0f}); }},
        {"a subtree moves to the top without keeping its pose", [&] { b->SetParent(nullptr, false); }},
        {"a subtree goes back under a stale parent", [&] {
             a->SetLocalPosition({1.0f, 2.0f, 3.0f});
             b->SetParent(a, false);
         }},
        {"a subtree leaves for the top, then its old tree moves", [&] {
             b->SetParent(nullptr, true);
             root->SetLocalPosition({-2.0f, 4.0f, 0.5f});
         }},
        {"a subtree joins a tree changed but not read since", [&] {
             other->SetLocalRotation(turn);
             b->SetParent(d, false);
         }},
        {"a node deep in the joined tree moves, then its new top does", [&] {
             c->SetLocalPosition({0.5f, 0.5f, 0.5f});
             other->SetLocalScale({2.0f, 2.0f, 2.0f});
         }},
        {"the root moves twice before a read", [&] {
             root->SetLocalPosition({0.0f, 0.0f, 1.0f});
             root->SetLocalPosition({9.0f, 9.0f, 9.0f});
         }},
    };
    ExpectAllMatchTheWalk("at the start");
    for (const Step& step : steps) {
        // Reads between steps leave every cache fresh, so a change that fails
        // to reach a node shows as a stale value.
        step.change();
        ExpectAllMatchTheWalk(step.what);
    }
}

TEST_F(WorldCache, AReadOfADeepNodeLeavesItsAncestorsRight) {
    // A deep read refreshes the ancestors first; a later change of one of
    // them must still reach the deep node.
    ExpectAllMatchTheWalk("at the start");
    a->SetLocalPosition({1.0f, 0.0f, 0.0f});
    (void)c->Position();
    root->SetLocalScale(glm::vec3(3.0f));
    EXPECT_EQ(c->Position(), WalkPosition(c));
    b->SetLocalRotation(glm::angleAxis(1.0f, glm::vec3(0, 1, 0)));
    EXPECT_EQ(c->LocalToWorld(), WalkMatrix(c));
    EXPECT_EQ(b->Position(), WalkPosition(b)) << "a rotation of its own does not move a node";
}
