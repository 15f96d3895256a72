/*
 * Checks the vertices and draw runs that sprites, lines, particle bursts and blob shadows produce
 * in the world. Each test builds nodes in the fixture's scene, advances it with Frame() and reads
 * the last frame, where a quad is six vertices. Items that share a sprite can share a run, so run
 * counts tell how draws were merged and vertex positions tell in what order. The shadow tests also
 * change the shared render settings and reset them afterwards.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/draw2d/Sprites.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class WorldQuads : public RenderFixture {
protected:
    // The camera keeps its default rotation and looks along +z from z = -10, so quads that face it
    // spread in x and y.
    WorldQuads() {
        Node* cam = GetScene().CreateNode("Camera");
        cam->SetPosition({0, 0, -10});
        cam->AddComponent<Camera>();
    }
    // Asks the renderer again on each call, so after another Frame() the same expression reads the
    // new frame.
    const RenderFrame& F() { return renderer->LastFrame(); }
    // The range is not checked against the vertex count, so tests first assert how many runs or
    // vertices there are, or know it from the scene they built. A count of zero returns the
    // starting value.
    glm::vec3 Min(uint32_t first, uint32_t count) {
        glm::vec3 m(1e9f);
        for (uint32_t i = first; i < first + count; ++i) m = glm::min(m, F().worldVertices[i].position);
        return m;
    }
    glm::vec3 Max(uint32_t first, uint32_t count) {
        glm::vec3 m(-1e9f);
        for (uint32_t i = first; i < first + count; ++i) m = glm::max(m, F().worldVertices[i].position);
        return m;
    }
};

}  // namespace

TEST_F(WorldQuads, SpriteQuadFollowsItsNodeAndSize) {
    Node* n = GetScene().CreateNode("Icon");
    n->SetPosition({2, 1, 0});
    n->SetLocalScale({2, 1, 1});
    auto* s = n->AddComponent<SpriteRenderer>();
    s->sprite = Sprites::Circle(8);
    s->size = {1.0f, 3.0f};
    s->color = {1, 0, 0, 0.5f};
    Frame();
    ASSERT_EQ(F().worldRuns.size(), 1u);
    EXPECT_EQ(F().worldRuns[0].sprite, s->sprite);
    EXPECT_EQ(F().worldRuns[0].count, 6u);
    // Size 1 x 3 times scale 2 x 1 is 2 x 3 around (2, 1): x from 1 to 3 and y from -0.5 to 2.5.
    EXPECT_EQ(Min(0, 6), glm::vec3(1, -0.5f, 0));
    EXPECT_EQ(Max(0, 6), glm::vec3(3, 2.5f, 0));
    EXPECT_EQ(F().worldVertices[0].color, s->color);
}

TEST_F(WorldQuads, BlendedItemsGoBySortingOrderThenFarToNearAndShareRunsBySprite) {
    SpritePtr a = Sprites::Circle(8), b = Sprites::Ring(8, 2);
    auto add = [&](const char* name, float z, int order, SpritePtr sp) {
        Node* n = GetScene().CreateNode(name);
        n->SetPosition({0, 0, z});
        auto* s = n->AddComponent<SpriteRenderer>();
        s->sprite = std::move(sp);
        s->sortingOrder = order;
    };
    // Added in an order that matches neither depth nor sorting order, so creation order cannot
    // pass by accident.
    add("near", 1, 0, a);
    add("far", 20, 0, a);
    add("top", 30, 5, b);  // farthest, but drawn last by its order
    add("mid", 10, 0, a);
    Frame();
    ASSERT_EQ(F().worldRuns.size(), 2u) << "the three circles share one draw";
    EXPECT_EQ(F().worldRuns[0].count, 18u);
    EXPECT_EQ(F().worldRuns[1].sprite, b);
    // Vertices 0, 6 and 12 open the three circle quads, which must come out at z = 20, 10, 1.
    EXPECT_EQ(F().worldVertices[0].position.z, 20.0f);
    EXPECT_EQ(F().worldVertices[6].position.z, 10.0f);
    EXPECT_EQ(F().worldVertices[12].position.z, 1.0f);
}

TEST_F(WorldQuads, LineRunsFromStartToEndColourWithItsWidth) {
    Node* n = GetScene().CreateNode("Line");
    n->SetPosition({100, 0, 0});  // ignored in world space
    auto* l = n->AddComponent<LineRenderer>();
    // The segments are 2 and 6 long, so the middle point is at 2 / 8 = 0.25 of the length.
    // Counting by points would put it at 0.5.
    l->positions = {{-2, 0, 0}, {0, 0, 0}, {6, 0, 0}};
    l->startColor = {1, 0, 0, 1};
    l->endColor = {0, 0, 1, 1};
    l->width = 0.5f;
    Frame();
    // Two segments of six vertices. In each, vertex 0 is at the start and vertices 1 and 2 at the
    // end, so 7 and 8 belong to the end of the line.
    ASSERT_EQ(F().worldVertices.size(), 12u);
    EXPECT_EQ(F().worldVertices[0].color, l->startColor);
    // The joint sits a quarter of the way along the line's length.
    EXPECT_EQ(F().worldVertices[1].color, glm::mix(l->startColor, l->endColor, 0.25f));
    EXPECT_EQ(F().worldVertices[8].position.x, 6.0f);
    EXPECT_EQ(F().worldVertices[7].color, l->endColor);
    EXPECT_NEAR(Max(0, 12).y - Min(0, 12).y, 0.5f, 1e-5f) << "facing the camera, the strip spreads in y";

    l->useWorldSpace = false;
    Frame();
    // The points are now relative to the node at x = 100, so the leftmost is 100 - 2 = 98.
    EXPECT_NEAR(Min(0, 12).x, 98.0f, 1e-4f);
    l->SetPositionCount(1);
    Frame();
    EXPECT_TRUE(F().worldVertices.empty()) << "one point is no line";
}

TEST_F(WorldQuads, ParticleBurstPlaysOnDemandAndEndsAfterItsLifetime) {
    Node* n = GetScene().CreateNode("Hit");
    n->SetPosition({0, 2, 0});
    auto* p = n->AddComponent<ParticleBurst>();
    p->count = 10;
    p->lifetime = 0.5f;
    p->speed = 4.0f;
    // A frame before Play() shows that adding the component does not start it.
    Frame();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(F().worldVertices.empty());

    p->Play();
    Frame();
    EXPECT_TRUE(p->IsPlaying());
    EXPECT_EQ(F().worldVertices.size(), 60u);
    float spread = 0.0f;
    for (const auto& pt : p->Particles()) spread = std::max(spread, glm::length(pt.position - glm::vec3(0, 2, 0)));
    EXPECT_GT(spread, 0.0f);
    // Speed 4 for one sixtieth of a second is the furthest a particle may travel in its first
    // frame.
    EXPECT_LE(spread, 4.0f / 60.0f + 1e-4f);
    const float alphaEarly = F().worldVertices[0].color.w;
    // With the frame above this makes 21 frames, about 0.35 of the 0.5 seconds, so the particles
    // are still there but fainter. The 15 frames after them reach 0.6 seconds, past the end.
    for (int i = 0; i < 20; ++i) Frame();
    EXPECT_LT(F().worldVertices[0].color.w, alphaEarly) << "particles fade over their life";
    for (int i = 0; i < 15; ++i) Frame();
    EXPECT_FALSE(p->IsPlaying());
    EXPECT_TRUE(F().worldVertices.empty());

    // Counts from content are kept in bounds.
    for (auto [asked, made] : {std::pair{-5, 0}, std::pair{1 << 30, ParticleBurst::kMaxCount}}) {
        p->count = asked;
        p->Play();
        EXPECT_EQ(p->Particles().size(), size_t(made)) << asked;
    }
}

TEST_F(WorldQuads, BlobShadowLiesOnTheGroundAndGrowsWithTheCreature) {
    RenderSettings::Current().shadowGroundHeight = 1.0f;
    Node* n = GetScene().CreateNode("Creature");
    n->SetPosition({3, 5, 4});
    n->SetLocalScale(glm::vec3(2));
    // Radius 0.5 times the node's scale 2 gives a half width of 1, so around (3, 4) the quad
    // covers x 2 to 4 and z 3 to 5. The node's own height of 5 plays no part.
    n->AddComponent<BlobShadow>()->radius = 0.5f;
    Node* s = GetScene().CreateNode("Sprite");
    s->AddComponent<SpriteRenderer>();
    Frame();
    // Reset before the ASSERT, which would leave the function on failure and pass the changed
    // ground height on to later tests.
    RenderSettings::Current().Reset();
    ASSERT_EQ(F().worldRuns.size(), 2u);
    // The shadow's quad comes first, ahead of the sprite's. It lies 0.02 above the ground height
    // of 1.
    glm::vec3 lo = Min(0, 6), hi = Max(0, 6);
    EXPECT_NEAR(lo.y, 1.02f, 1e-4f);
    EXPECT_NEAR(hi.y, 1.02f, 1e-4f);
    EXPECT_EQ(glm::vec2(lo.x, lo.z), glm::vec2(2, 3));
    EXPECT_EQ(glm::vec2(hi.x, hi.z), glm::vec2(4, 5));
}

TEST_F(WorldQuads, AShadowWhollyOutOfSightIsLeftOutAndOneWithACornerInStays) {
    // The camera at z = -10 looking along +z; the ground at y = -3.
    RenderSettings::Current().shadowGroundHeight = -3.0f;
    struct Case {
        const char* what;
        glm::vec3 at;
        float radius;
        size_t vertices;
    };
    // In the last case the centre is at x = 30, but a radius of 30 stretches the quad from 0 to
    // 60, back to the middle of the view. Testing the centre alone would drop it.
    const Case cases[] = {
        {"under the middle of the view", {0, 0, 10}, 0.5f, 6},
        {"far to the side", {60, 0, 10}, 0.5f, 0},
        {"behind the camera", {0, 0, -30}, 0.5f, 0},
        {"its creature far to the side, the shadow wide enough to reach in", {30, 0, 10}, 30.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = GetScene().CreateNode("Creature");
        n->SetPosition(c.at);
        n->AddComponent<BlobShadow>()->radius = c.radius;
        Frame();
        EXPECT_EQ(F().worldVertices.size(), c.vertices);
        // The node is removed and a frame run before the next case, so its shadow cannot add to
        // the next vertex count.
        GetScene().Destroy(n);
        Frame();
    }
    RenderSettings::Current().Reset();
}
