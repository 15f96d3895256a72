// The frame collector leaves out mesh renderers the camera cannot see; it
// must never leave out one that shows even a corner.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "RenderFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/CompositeMesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// The camera at the origin looking along +z, 60 degrees high on a screen
// half as wide as high: at depth d it sees x within ±0.289 d, y within ±0.577 d.
class Culling : public RenderFixture {
protected:
    Culling() {
        Node* n = GetScene().CreateNode("Camera");
        camera = n->AddComponent<Camera>();
    }
    Node* Box(glm::vec3 at, glm::vec3 scale = glm::vec3(1.0f), MeshPtr mesh = nullptr) {
        Node* n = GetScene().CreateNode("Box");
        n->SetPosition(at);
        n->SetLocalScale(scale);
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = mesh ? std::move(mesh) : Primitives::Get(PrimitiveShape::Box);
        return n;
    }
    int Drawn() const { return renderer->Stats().meshInstances; }
    Camera* camera = nullptr;
};

}  // namespace

TEST_F(Culling, WhatTheCameraCannotSeeIsLeftOutAndEverythingElseStays) {
    // A part set far from its node's origin: the node stands behind the camera.
    MeshPtr offset = BuildCompositeMesh("Offset", {{PrimitiveShape::Box, {0, 0, 20}, {}, glm::vec3(1), glm::vec4(1)}});
    struct Case {
        const char* what;
        glm::vec3 at;
        glm::vec3 scale;
        bool offsetMesh;
        bool drawn;
    };
    const std::vector<Case> cases = {
        {"straight ahead", {0, 0, 10}, glm::vec3(1), false, true},
        {"behind the camera", {0, 0, -10}, glm::vec3(1), false, false},
        {"beyond the far plane", {0, 0, 1100}, glm::vec3(1), false, false},
        {"far to the right", {20, 0, 10}, glm::vec3(1), false, false},
        {"far above", {0, 30, 10}, glm::vec3(1), false, false},
        {"its centre past the right edge, a side still in", {3.3f, 0, 10}, glm::vec3(1), false, true},
        {"its centre far outside, but scaled to reach in", {8, 0, 10}, glm::vec3(12), false, true},
        {"flattened to a sheet that reaches in", {6, 0, 10}, {8, 0.01f, 0.01f}, false, true},
        {"its node behind, its mesh ahead", {0, 0, -15}, glm::vec3(1), true, true},
        {"its node ahead, its mesh beyond the far plane", {0, 0, 990}, glm::vec3(1), true, false},
        {"around the camera itself", {0, 0, 0}, glm::vec3(5), false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Node* n = Box(c.at, c.scale, c.offsetMesh ? offset : nullptr);
        Frame();
        EXPECT_EQ(Drawn(), c.drawn ? 1 : 0);
        EXPECT_EQ(renderer->Stats().meshesCulled, c.drawn ? 0 : 1);
        GetScene().Destroy(n);
        Frame();
    }
}

TEST_F(Culling, ACopyComesBackAsSoonAsItOrItsParentMovesIntoView) {
    Node* herd = GetScene().CreateNode("Herd");
    herd->SetPosition({50, 0, 10});
    Node* box = Box({0, 0, 0});
    box->SetParent(herd, false);
    Frame();
    EXPECT_EQ(Drawn(), 0);
    herd->SetPosition({0, 0, 10});
    Frame();
    EXPECT_EQ(Drawn(), 1) << "a parent's move reaches its child's world pose";
    camera->GetNode()->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    Frame();
    EXPECT_EQ(Drawn(), 0) << "the camera turned away";
}

TEST_F(Culling, NoMeshWithAVertexOnScreenIsEverLeftOut) {
    // Random poses around the view's edges, each checked against its own
    // vertices run through the camera: a vertex inside the clip volume is a
    // visible mesh, which must be drawn.
    MeshPtr mesh = BuildCompositeMesh("Lump", {{PrimitiveShape::Capsule, {0.5f, 1, 0}, {}, {1, 2, 1}, glm::vec4(1)},
                                               {PrimitiveShape::Cone, {0, 2.5f, 0.3f}, {20, 0, 0}, glm::vec3(0.7f), glm::vec4(1)}});
    Node* n = Box({0, 0, 0}, glm::vec3(1), mesh);
    std::mt19937 rng(3);
    auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
    int visible = 0, culled = 0;
    for (int i = 0; i < 2000; ++i) {
        const float depth = uniform(-5.0f, 60.0f);
        n->SetPosition({uniform(-0.5f, 0.5f) * depth - uniform(-3, 3), uniform(-0.8f, 0.8f) * depth, depth});
        n->SetRotation(glm::angleAxis(uniform(0, 6.3f), glm::normalize(glm::vec3(uniform(-1, 1), 1, uniform(-1, 1)))));
        n->SetLocalScale(glm::vec3(uniform(0.2f, 3.0f), uniform(0.2f, 3.0f), uniform(0.2f, 3.0f)));
        Frame();
        const glm::mat4 clip = camera->ProjectionMatrix(Screen::Aspect()) * camera->ViewMatrix() * n->LocalToWorld();
        bool onScreen = false;
        for (const MeshVertex& v : mesh->vertices) {
            const glm::vec4 p = clip * glm::vec4(v.position, 1.0f);
            if (p.w > 0 && std::abs(p.x) < p.w && std::abs(p.y) < p.w && std::abs(p.z) < p.w) onScreen = true;
        }
        if (onScreen) {
            ++visible;
            ASSERT_EQ(Drawn(), 1) << "pose " << i << " shows a vertex but was left out";
        }
        culled += renderer->Stats().meshesCulled;
    }
    EXPECT_GT(visible, 200) << "the poses cover the view";
    EXPECT_GT(culled, 200) << "and its outside";
}
