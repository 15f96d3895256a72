/*
 * Checks how mesh renderers in a scene are gathered into instanced batches. Each test builds nodes
 * with renderers, runs a frame, then reads the renderer's statistics or its last collected frame,
 * where copies sharing a mesh and a material sit in one batch. Changes to the scene show up only
 * after another frame, so tests that alter something call Frame() again before they look.
 */
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

class Batching : public RenderFixture {
protected:
    // Meshes are collected only while there is a main camera, so the fixture supplies one that
    // looks at the origin, where the smaller tests place their nodes. Tests find it again by the
    // name "Camera" to move or destroy it.
    Batching() {
        Node* cam = GetScene().CreateNode("Camera");
        cam->SetPosition({0, 20, -40});
        cam->LookAt({0, 0, 0});
        cam->AddComponent<Camera>();
    }

    // Mesh and material may both be null, which some tests use on purpose. The renderer is
    // returned so that a caller can mark it as the body, disable it or compare it later.
    MeshRenderer* AddRenderer(Node* n, MeshPtr mesh, MaterialPtr material) {
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = std::move(mesh);
        r->material = std::move(material);
        return r;
    }

    // A creature as the game builds one: a root, a baked body model and two
    // loose primitive parts (eyes) under it.
    Node* Creature(const MeshPtr& body, const MaterialPtr& skin, const MaterialPtr& eye, glm::vec3 at) {
        Node* root = GetScene().CreateNode("Creature");
        root->SetPosition(at);
        Node* model = GetScene().CreateNode("Model", root);
        // The mark lets FindBody pick this renderer rather than an eye when a test swaps the skin.
        AddRenderer(model, body, skin)->isBody = true;
        for (float side : {-0.2f, 0.2f}) {
            Node* e = GetScene().CreateNode("Eye", model);
            e->SetLocalPosition({side, 1.2f, 0.4f});
            e->SetLocalScale(glm::vec3(0.15f));
            // Every eye uses the same sphere mesh and the same material, so the eyes of all
            // creatures can share a single batch.
            AddRenderer(e, Primitives::Get(PrimitiveShape::Sphere), eye);
        }
        return root;
    }
};

}  // namespace

TEST_F(Batching, TwoThousandCreaturesNeedAFewDozenDrawCalls) {
    const int kinds = 12;
    std::vector<MeshPtr> bodies;
    std::vector<MaterialPtr> skins, idle;
    for (int k = 0; k < kinds; ++k) {
        // Capsule and cone are baked into one mesh, so a body counts as one instance instead of
        // two. Each kind gets a mesh of its own, which keeps kinds in separate batches.
        bodies.push_back(BuildCompositeMesh("Kind" + std::to_string(k),
                                            {{PrimitiveShape::Capsule, {0, 1, 0}, {}, glm::vec3(1), glm::vec4(1)},
                                             {PrimitiveShape::Cone, {0, 2, 0}, {}, glm::vec3(0.5f), glm::vec4(1)}}));
        skins.push_back(Material::Make("Skin" + std::to_string(k), glm::vec4(1)));
        idle.push_back(Material::Make("Idle" + std::to_string(k), glm::vec4(0.5f)));
    }
    MaterialPtr eye = Material::Make("Eye", glm::vec4(0, 0, 0, 1));
    // The whole herd in view, from high above its middle.
    Node* cam = GetScene().FindNode("Camera");
    // The herd stands in 40 rows of 50 at a spacing of 2, so it spans x from 0 to 98 and z from 0
    // to 78. The target's z differs from the camera's by 1, which keeps the view direction from
    // being exactly vertical.
    cam->SetPosition({49, 250, 38});
    cam->LookAt({49, 0, 39});
    std::vector<Node*> creatures;
    for (int i = 0; i < 2000; ++i)
        creatures.push_back(Creature(bodies[size_t(i % kinds)], skins[size_t(i % kinds)], eye,
                                     {float(i % 50) * 2.0f, 0.0f, float(i / 50) * 2.0f}));
    // Every other creature of a kind is an idle teammate in its kind's idle skin.
    for (size_t i = 0; i < creatures.size(); ++i)
        if ((i / size_t(kinds)) % 2 == 0) MeshRenderer::FindBody(creatures[i])->SetMaterial(idle[i % size_t(kinds)]);
    Frame();

    const RenderStats& s = renderer->Stats();
    // Each creature brings three renderers, a body and two eyes, so 6000 copies mean that none was
    // left out of view.
    EXPECT_EQ(s.meshInstances, 2000 * 3);
    // Creature i is of kind i % 12, and i / 12 alternates the skin: 0 to 11 turn idle, 12 to 23
    // keep the active skin. Each of the 12 bodies thus appears in two materials, giving 24
    // batches, and the eyes add one for 25.
    EXPECT_EQ(s.meshBatches, kinds * 2 + 1) << "one per kind and skin, one for all eyes";
    EXPECT_LE(s.drawCalls, 40);
}

TEST_F(Batching, SwappingTheBodyMaterialMovesTheCopyToAnotherBatch) {
    MaterialPtr active = Material::Make("Active", {1, 0, 0, 1}), inactive = Material::Make("Inactive", {0.4f, 0.4f, 0.4f, 1});
    MaterialPtr eye = Material::Make("Eye", glm::vec4(0, 0, 0, 1));
    MeshPtr body = Primitives::Get(PrimitiveShape::Capsule);
    Node* a = Creature(body, active, eye, {0, 0, 0});
    Creature(body, active, eye, {3, 0, 0});
    Frame();
    // Both capsules share one batch and all four eyes the other.
    EXPECT_EQ(renderer->Stats().meshBatches, 2);

    MeshRenderer* bodyRenderer = MeshRenderer::FindBody(a);
    ASSERT_NE(bodyRenderer, nullptr);
    EXPECT_EQ(bodyRenderer->MeshName(), "Capsule");
    bodyRenderer->SetMaterial(inactive);
    Frame();
    const RenderFrame& f = renderer->LastFrame();
    // The capsules now split by material into two batches of one copy each, beside the unchanged
    // batch of eyes. The assertion stops the test here if the count is off.
    ASSERT_EQ(f.batches.size(), 3u);
    int inactiveCopies = 0, activeCopies = 0;
    for (const MeshBatch* b : f.batches) {
        if (b->material == inactive) inactiveCopies += int(b->instances.size());
        if (b->material == active) activeCopies += int(b->instances.size());
    }
    EXPECT_EQ(inactiveCopies, 1);
    EXPECT_EQ(activeCopies, 1);
}

TEST_F(Batching, OnlyShownRenderersAreDrawnAtTheirWorldPose) {
    MaterialPtr m = Material::Make("M", glm::vec4(1));
    MeshPtr box = Primitives::Get(PrimitiveShape::Box);
    Node* parent = GetScene().CreateNode("Parent");
    parent->SetPosition({10, 0, 0});
    parent->SetLocalScale(glm::vec3(2));
    Node* child = GetScene().CreateNode("Child", parent);
    child->SetLocalPosition({1, 0, 0});
    AddRenderer(child, box, m);
    Node* hidden = GetScene().CreateNode("Hidden");
    AddRenderer(hidden, box, m);
    // Three ways of not being drawn are covered: an inactive node, a disabled renderer on an
    // active node, and a destroyed node. All use the same mesh and material as the child, so a
    // wrongly drawn one would raise the instance count of the single batch.
    hidden->SetActive(false);
    Node* off = GetScene().CreateNode("Off");
    AddRenderer(off, box, m)->SetEnabled(false);
    Node* gone = GetScene().CreateNode("Gone");
    AddRenderer(gone, box, m);
    GetScene().Destroy(gone);
    Frame();  // destruction takes effect at the end of this frame
    Frame();

    const RenderFrame& f = renderer->LastFrame();
    ASSERT_EQ(f.batches.size(), 1u);
    ASSERT_EQ(f.batches[0]->instances.size(), 1u);
    // Column 3 of the instance matrix is the translation. The parent's scale applies to the
    // child's offset, so x is 10 + 2 * 1 = 12, and the scale itself shows as 2 in the first
    // column.
    glm::vec3 world = glm::vec3(f.batches[0]->instances[0][3]);
    EXPECT_NEAR(world.x, 12.0f, 1e-4f);
    EXPECT_NEAR(f.batches[0]->instances[0][0][0], 2.0f, 1e-4f);

    hidden->SetActive(true);
    Frame();
    // The reactivated node joins the child, while the disabled renderer and the destroyed node
    // stay out.
    EXPECT_EQ(renderer->LastFrame().batches[0]->instances.size(), 2u);
}

TEST_F(Batching, WithoutAMainCameraOnlyTheUiIsCollected) {
    GetScene().Destroy(GetScene().FindNode("Camera"));
    AddRenderer(GetScene().CreateNode("Box"), Primitives::Get(PrimitiveShape::Box), nullptr);
    // The camera is still there during this frame, because destruction takes effect at its end.
    // Only the second frame is collected without one.
    Frame();
    Frame();
    EXPECT_FALSE(renderer->LastFrame().hasCamera);
    EXPECT_EQ(renderer->Stats().meshBatches, 0);
}

TEST_F(Batching, ARendererWithoutMaterialDrawsInTheDefaultOne) {
    AddRenderer(GetScene().CreateNode("Box"), Primitives::Get(PrimitiveShape::Box), nullptr);
    // A renderer with no mesh adds no batch, so the only one found belongs to the box.
    AddRenderer(GetScene().CreateNode("NoMesh"), nullptr, nullptr);
    Frame();
    ASSERT_EQ(renderer->LastFrame().batches.size(), 1u);
    EXPECT_EQ(renderer->LastFrame().batches[0]->material->name, "Default");
}

TEST_F(Batching, FindBodyPrefersTheMarkedRenderer) {
    Node* model = GetScene().CreateNode("Model");
    // The hat is created before the skin, so it is the first renderer found and wins until another
    // one is marked.
    Node* hat = GetScene().CreateNode("Hat", model);
    Node* skin = GetScene().CreateNode("Skin", model);
    AddRenderer(hat, Primitives::Get(PrimitiveShape::Cone), nullptr);
    MeshRenderer* body = AddRenderer(skin, Primitives::Get(PrimitiveShape::Sphere), nullptr);
    EXPECT_EQ(MeshRenderer::FindBody(model)->MeshName(), "Cone") << "without a mark, the first one";
    body->isBody = true;
    EXPECT_EQ(MeshRenderer::FindBody(model), body);
    skin->SetActive(false);
    EXPECT_EQ(MeshRenderer::FindBody(model), body) << "a hidden body is still the body";
    EXPECT_EQ(MeshRenderer::FindBody(nullptr), nullptr);
}
