/*
 * Builds small models from primitives, takes pictures of them with the renderer's Snapshot and
 * checks the pixels. The tests cover the fit of the model in the image, the match between icon and
 * silhouette, and the clear image that results when there is nothing to show. Colours of lit parts
 * are compared loosely, while sizes and positions are worked out from the model's proportions and
 * the padding.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Snapshot : public RenderFixture {
protected:
    // Position and scale are relative to the parent, so a scaled root scales its parts too. Each
    // part gets its own material, named like the node.
    Node* Part(Node* parent, const char* name, PrimitiveShape shape, glm::vec3 pos, glm::vec3 scale, glm::vec4 color) {
        Node* n = GetScene().CreateNode(name, parent);
        n->SetLocalPosition(pos);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Get(shape);
        r->material = Material::Make(name, color);
        return n;
    }
    // Rows are stored from the bottom up, so a larger y is higher in the picture. Nothing checks
    // the range: x and y must lie inside the sprite.
    static glm::ivec4 Pixel(const Sprite& s, int x, int y) {
        const uint8_t* p = &s.pixels[(size_t(y) * size_t(s.width) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    // Bounds of the opaque pixels: x0, y0, x1, y1.
    static glm::ivec4 Covered(const Sprite& s) {
        // The box starts inside out, so the first opaque pixel sets all four sides. If there is
        // none, it stays that way, with its maximum at -1.
        glm::ivec4 b(s.width, s.height, -1, -1);
        for (int y = 0; y < s.height; ++y)
            for (int x = 0; x < s.width; ++x)
                if (Pixel(s, x, y).w > 128) b = glm::ivec4(std::min(b.x, x), std::min(b.y, y), std::max(b.z, x), std::max(b.w, y));
        return b;
    }
};

}  // namespace

TEST_F(Snapshot, IconShowsTheModelFittedOnAClearBackground) {
    // Far from the origin and large, to show that the camera fits the bounds.
    Node* root = GetScene().CreateNode("Frog");
    root->SetPosition({50, 10, -20});
    root->SetLocalScale(glm::vec3(3));
    // In the root's units the body spans y 0 to 1 and the hat 1 to 2, which makes the whole twice
    // as tall as it is wide.
    Part(root, "Body", PrimitiveShape::Box, {0, 0.5f, 0}, glm::vec3(1), {0.1f, 0.8f, 0.1f, 1});
    Part(root, "Hat", PrimitiveShape::Cone, {0, 1.5f, 0}, glm::vec3(1), {0.9f, 0.1f, 0.1f, 1});
    SnapshotOptions o;
    o.width = 64;
    o.height = 96;
    o.viewDirection = {0, 0, 1};  // straight on, from the front
    SpritePtr icon = renderer->Snapshot(root, o);
    ASSERT_EQ(icon->width, 64);
    ASSERT_EQ(icon->height, 96);
    EXPECT_EQ(icon->name, "Frog icon");
    EXPECT_EQ(Pixel(*icon, 0, 0).w, 0);
    EXPECT_EQ(Pixel(*icon, 63, 95).w, 0);
    // Column 32 is the middle; row 25 lies in the lower half of the 96 rows and row 65 in the
    // upper half.
    glm::ivec4 body = Pixel(*icon, 32, 25), hat = Pixel(*icon, 32, 65);
    EXPECT_EQ(body.w, 255);
    EXPECT_GT(body.y, body.x + 40) << "green body below";
    EXPECT_EQ(hat.w, 255);
    EXPECT_GT(hat.x, hat.y + 40) << "red hat above";
    // Two units tall, one wide: the height fills the image less the padding.
    glm::ivec4 b = Covered(*icon);
    // Both ends of the covered range are inclusive, hence the + 1. The width below is half of this
    // height, and columns 0 to 63 have their centre at 31.5.
    EXPECT_NEAR(b.w - b.y + 1, 96 * (1 - 2 * o.padding), 3);
    EXPECT_NEAR((b.x + b.z) * 0.5f, 31.5f, 1.5f);
    EXPECT_NEAR(b.z - b.x + 1, (96 * (1 - 2 * o.padding)) / 2, 3);
}

TEST_F(Snapshot, SilhouetteIsTheSameShapeInOneFlatColour) {
    Node* root = GetScene().CreateNode("Bird");
    Part(root, "Body", PrimitiveShape::Sphere, {0, 0, 0}, glm::vec3(1), {1, 1, 0, 1});
    Part(root, "Beak", PrimitiveShape::Box, {0.6f, 0, 0}, glm::vec3(0.4f), {1, 0.5f, 0, 1});
    Node* hidden = Part(root, "Ghost", PrimitiveShape::Box, {0, 3, 0}, glm::vec3(1), {1, 1, 1, 1});
    hidden->SetActive(false);
    SnapshotOptions o;
    o.width = o.height = 48;
    SpritePtr icon = renderer->Snapshot(root, o);
    o.silhouette = true;
    o.silhouetteColor = {0.2f, 0.3f, 0.4f, 1};
    SpritePtr shadow = renderer->Snapshot(root, o);
    EXPECT_EQ(shadow->name, "Bird silhouette");
    int opaque = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x) {
            glm::ivec4 a = Pixel(*icon, x, y), s = Pixel(*shadow, x, y);
            // Comparing alpha at every pixel shows that the outlines agree, smoothed edges
            // included.
            EXPECT_EQ(a.w, s.w) << x << "," << y;
            if (s.w == 255) {
                ++opaque;
                // The flat colour in bytes: 0.2 * 255 = 51, 0.3 * 255 = 76.5, rounded to 77, and
                // 0.4 * 255 = 102. No lighting may alter it.
                EXPECT_EQ(glm::ivec3(s), glm::ivec3(51, 77, 102));
            }
        }
    // Without this, two empty pictures would pass the loop above.
    EXPECT_GT(opaque, 48 * 48 / 6);
    // The switched-off child three units up is not in the picture (nor in the
    // fitted bounds, which would squeeze the sphere to a third of the height).
    glm::ivec4 b = Covered(*icon);
    EXPECT_GT(b.w - b.y, 48 / 2 - 4);
}

TEST_F(Snapshot, NothingToShowGivesAClearImage) {
    Node* empty = GetScene().CreateNode("Empty");
    // The casts give both entries one type, which the braced list needs. An empty node and no node
    // at all must give the same result.
    for (const Node* root : {static_cast<const Node*>(empty), static_cast<const Node*>(nullptr)}) {
        SpritePtr s = renderer->Snapshot(root, {});
        ASSERT_EQ(s->pixels.size(), 256u * 256u * 4u);
        // Starts at 3 and steps by 4 to visit only the alpha bytes.
        for (size_t i = 3; i < s->pixels.size(); i += 4) ASSERT_EQ(s->pixels[i], 0);
    }
}
