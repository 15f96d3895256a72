// World poses are cached per node; every change of a local transform or a
// parent must reach the cached reads of the node and its whole subtree, and
// the cached values must be exactly those of a fresh walk down from the root.
// Tree epochs are kept per epoch root (the top, contact group roots, marked
// nodes): a write under one creature must leave its neighbours under the same
// container resting, and every write that changes what a node reads (world
// pose, layer, contact group root, hooks) must give that node a tree epoch it
// never had before.
#include <gtest/gtest.h>

#include <functional>
#include <glm/gtc/matrix_transform.hpp>
#include <map>
#include <set>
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

struct Hooked : Component {
    void OnFrame() override {}
};

// What a reader of a node may keep while its tree epoch stays the same.
struct Reads {
    glm::mat4 matrix;
    int layer;
    const Node* group;
    uint32_t hooks;
    bool operator==(const Reads&) const = default;
};
Reads ReadsOf(const Node* n) { return {WalkMatrix(n), n->Layer(), n->ContactGroupRoot(), n->ComponentHooks()}; }

struct EpochRoots : ::testing::Test {
    testing_support::HeadlessApp host;
    Scene& scene = host.Scene();
    // World > Other > {Eater > {EaterBody, Mouth}, Prey > PreyBody, Food > Solid, Prop > PropPart}
    // and a second top, Elsewhere. Eater and Prey are contact group roots,
    // Food is marked an epoch root, Prop is neither.
    Node* world = scene.CreateNode("World");
    Node* other = scene.CreateNode("Other", world);
    Node* eater = scene.CreateNode("Eater", other);
    Node* eaterBody = scene.CreateNode("EaterBody", eater);
    Node* mouth = scene.CreateNode("Mouth", eater);
    Node* prey = scene.CreateNode("Prey", other);
    Node* preyBody = scene.CreateNode("PreyBody", prey);
    Node* food = scene.CreateNode("Food", other);
    Node* solid = scene.CreateNode("Solid", food);
    Node* prop = scene.CreateNode("Prop", other);
    Node* propPart = scene.CreateNode("PropPart", prop);
    Node* elsewhere = scene.CreateNode("Elsewhere");

    void SetUp() override {
        eater->SetContactGroup(true);
        prey->SetContactGroup(true);
        food->SetEpochRoot(true);
        eater->SetLocalPosition({1.0f, 0.0f, 0.0f});
        mouth->SetLocalPosition({0.0f, 0.5f, 0.8f});
        prey->SetLocalPosition({-3.0f, 0.0f, 2.0f});
        food->SetLocalPosition({4.0f, 0.0f, -1.0f});
    }
    std::vector<Node*> All() const {
        return {world, other, eater, eaterBody, mouth, prey, preyBody, food, solid, prop, propPart, elsewhere};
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

TEST_F(EpochRoots, WritesReachExactlyTheNodesTheyChange) {
    const glm::quat turn = glm::angleAxis(0.6f, glm::normalize(glm::vec3(0.2f, 1.0f, 0.4f)));
    struct Step {
        const char* what;
        std::function<void()> change;
        std::vector<Node*> resting;  // whose tree epoch must stay as it was
    };
    const std::vector<Step> steps = {
        {"a creature's part moves", [&] { eaterBody->SetLocalPosition({0.0f, 0.2f, 0.1f}); },
         {prey, preyBody, food, solid, elsewhere}},
        {"a creature's root turns", [&] { eater->SetLocalRotation(turn); }, {prey, preyBody, food, solid, prop}},
        {"a creature's part changes layer", [&] { preyBody->SetLayer(5); }, {eater, mouth, food, solid, propPart}},
        {"a creature's part gains hooks", [&] { eaterBody->AddComponent<Hooked>(); }, {prey, preyBody, food}},
        {"a marked root's part moves", [&] { solid->SetLocalPosition({0.0f, 1.0f, 0.0f}); }, {eater, prey, preyBody}},
        {"the container moves", [&] { other->SetLocalPosition({10.0f, 0.0f, -5.0f}); }, {elsewhere}},
        {"the container turns", [&] { other->SetLocalRotation(turn); }, {elsewhere}},
        {"the container grows", [&] { other->SetLocalScale({2.0f, 2.0f, 2.0f}); }, {}},
        {"the top moves", [&] { world->SetLocalPosition({0.0f, -1.0f, 0.0f}); }, {elsewhere}},
        {"the container moves to another top", [&] { other->SetParent(elsewhere, false); }, {}},
        {"the container comes back keeping its pose", [&] { other->SetParent(world, true); }, {}},
        {"a creature is caught in another's mouth", [&] {
             prey->SetParent(mouth, true);
             EXPECT_EQ(preyBody->ContactGroupRoot(), prey) << "a catch keeps its own group";
         }, {food, solid}},
        {"the eater moves with its catch", [&] { eater->SetLocalPosition({2.0f, 0.0f, 1.0f}); }, {food, solid}},
        {"the catch moves in the mouth", [&] { prey->SetLocalPosition({0.0f, 0.1f, 0.3f}); }, {food, solid}},
        {"the catch is freed", [&] { prey->SetParent(other, true); }, {food, solid}},
        {"the eater moves after letting go", [&] { eater->SetLocalPosition({3.0f, 0.0f, 1.0f}); },
         {prey, preyBody, food, solid}},
        {"a creature loses its group mark", [&] {
             eater->SetContactGroup(false);
             EXPECT_EQ(eaterBody->ContactGroupRoot(), eaterBody);
         }, {}},
        {"its part moves while unmarked", [&] { eaterBody->SetLocalPosition({0.0f, 0.3f, 0.0f}); }, {}},
        {"a prop's part moves", [&] { propPart->SetLocalPosition({1.0f, 1.0f, 1.0f}); }, {}},
        {"the creature gains the mark again", [&] { eater->SetContactGroup(true); }, {}},
        {"its part moves once marked", [&] { eaterBody->SetLocalPosition({0.0f, 0.4f, 0.0f}); },
         {prey, preyBody, food, solid}},
        {"a marked root loses its mark, then its part moves", [&] {
             food->SetEpochRoot(false);
             solid->SetLocalPosition({0.0f, 2.0f, 0.0f});
         }, {}},
        {"a creature unmarked while caught, then freed", [&] {
             prey->SetParent(mouth, true);
             prey->SetContactGroup(false);
             EXPECT_EQ(preyBody->ContactGroupRoot(), eater) << "an unmarked catch is part of its eater's group";
             preyBody->SetLayer(6);
             prey->SetParent(other, false);
         }, {}},
        {"the unmarked creature marked again moves", [&] {
             prey->SetContactGroup(true);
             prey->SetLocalPosition({-2.0f, 0.0f, 0.0f});
         }, {eater, eaterBody}},
    };
    std::map<const Node*, std::set<uint64_t>> handedOut;
    std::map<const Node*, Reads> before;
    std::map<const Node*, uint64_t> epochBefore;
    for (Node* n : All()) {
        (void)n->Position();  // every cache fresh, so a change that misses a node shows as a stale read
        before[n] = ReadsOf(n);
        epochBefore[n] = n->TreeEpoch();
        handedOut[n].insert(n->TreeEpoch());
    }
    for (const Step& step : steps) {
        step.change();
        for (Node* n : All()) {
            SCOPED_TRACE(std::string(step.what) + ", node " + n->Name());
            const Reads now = ReadsOf(n);
            const uint64_t epoch = n->TreeEpoch();
            if (!(now == before[n])) {
                EXPECT_NE(epoch, epochBefore[n]) << "what it reads changed, its epoch did not";
            }
            if (epoch != epochBefore[n]) {
                EXPECT_FALSE(handedOut[n].count(epoch)) << "a tree epoch came back";
            }
            EXPECT_EQ(n->LocalToWorld(), now.matrix);
            EXPECT_EQ(n->Position(), WalkPosition(n));
            handedOut[n].insert(epoch);
        }
        for (Node* n : step.resting)
            EXPECT_EQ(n->TreeEpoch(), epochBefore[n]) << step.what << ": " << n->Name() << " did not rest";
        for (Node* n : All()) {
            before[n] = ReadsOf(n);
            epochBefore[n] = n->TreeEpoch();
        }
    }
}
