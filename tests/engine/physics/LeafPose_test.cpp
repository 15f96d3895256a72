// The step makes the pose of a collider on a node without children from its
// parent's pose, not from the node's own cache. It must be the same to the
// bit, or a seeded run would drift: two copies of one hierarchy, one whose
// collider node is a leaf and one whose collider node has a child, sit on
// two layers at the same place, and rays through either layer must hit at
// exactly the same distance, after the first step and after the whole
// hierarchy moved.
#include "PhysicsFixture.h"

#include <functional>

using namespace engine;

namespace {
constexpr int kLeafLayer = 1, kCachedLayer = 2;

struct PoseCase {
    const char* name;
    // Applied to both copies alike: root, middle, collider node.
    std::function<void(Node& root, Node& middle, Node& node)> pose;
};
void PrintTo(const PoseCase& c, std::ostream* os) { *os << c.name; }

class LeafPose : public PhysicsTest, public ::testing::WithParamInterface<PoseCase> {
protected:
    struct Copy {
        Node* root;
        Node* middle;
        Node* node;
    };
    Copy Make(int layer, bool withChild) {
        Copy c{MakeNode("root", {0, 0, 0}, layer), nullptr, nullptr};
        c.middle = scene.CreateNode("middle", c.root);
        c.node = scene.CreateNode("node", c.middle);
        c.middle->SetLayer(layer);
        c.node->SetLayer(layer);
        if (withChild) scene.CreateNode("child", c.node);
        auto* box = c.node->AddComponent<BoxCollider>();
        box->size = {1.3f, 0.7f, 2.9f};
        box->center = {0.11f, -0.23f, 0.37f};
        return c;
    }
    // Rays from several sides at the collider node, each through one layer only.
    void ExpectSameHits(const Node& at, const char* when) {
        const glm::vec3 p = at.Position();
        const Ray rays[] = {{p + glm::vec3(10.3f, 0.21f, -0.17f), {-1, -0.013f, 0.02f}},
                            {p + glm::vec3(-0.4f, 9.7f, 0.3f), {0.031f, -1, -0.027f}},
                            {p + glm::vec3(0.2f, -0.1f, -11.0f), {-0.01f, 0.02f, 1}}};
        for (const Ray& ray : rays) {
            RaycastHit leaf, cached;
            RayQuery onLeaf, onCached;
            onLeaf.layerMask = LayerBit(kLeafLayer);
            onCached.layerMask = LayerBit(kCachedLayer);
            ASSERT_TRUE(world.RayCast(ray, leaf, onLeaf)) << when;
            ASSERT_TRUE(world.RayCast(ray, cached, onCached)) << when;
            EXPECT_EQ(leaf.distance, cached.distance) << when;
            EXPECT_EQ(leaf.point, cached.point) << when;
            EXPECT_EQ(leaf.normal, cached.normal) << when;
        }
    }
};

TEST_P(LeafPose, MatchesTheCachedPoseToTheBit) {
    Copy leaf = Make(kLeafLayer, false), cached = Make(kCachedLayer, true);
    GetParam().pose(*leaf.root, *leaf.middle, *leaf.node);
    GetParam().pose(*cached.root, *cached.middle, *cached.node);
    world.Step(0.02f);
    ExpectSameHits(*cached.node, "after the first step");

    for (Copy* c : {&leaf, &cached}) {
        c->root->SetPosition({0.3f, -0.05f, 0.45f});
        c->root->SetLocalEulerAngles({3.0f, 41.0f, -7.0f});
    }
    world.Step(0.02f);
    ExpectSameHits(*cached.node, "after the root moved and turned");
}

INSTANTIATE_TEST_SUITE_P(
    Physics, LeafPose,
    ::testing::Values(PoseCase{"AsBuilt", [](Node&, Node&, Node&) {}},
                      PoseCase{"MiddleTurnedAndStretched",
                               [](Node&, Node& m, Node&) {
                                   m.SetLocalPosition({0.17f, 0.05f, -0.29f});
                                   m.SetLocalEulerAngles({17.0f, 33.0f, 5.0f});
                                   m.SetLocalScale({1.3f, 0.7f, 2.1f});
                               }},
                      PoseCase{"NodeOffsetTurnedAndScaled",
                               [](Node& r, Node& m, Node& n) {
                                   r.SetLocalScale(glm::vec3(1.7f));
                                   m.SetLocalEulerAngles({0.0f, -61.0f, 12.0f});
                                   n.SetLocalPosition({0.37f, -0.21f, 0.13f});
                                   n.SetLocalEulerAngles({29.0f, 0.0f, -13.0f});
                                   n.SetLocalScale({0.9f, 1.1f, 1.0f});
                               }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
