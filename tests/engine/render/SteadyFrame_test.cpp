// Steady render frames allocate nothing.
#include <gtest/gtest.h>

#include "RenderFixture.h"
#include "engine/draw2d/Sprites.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Primitives.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Scene.h"
#include "support/AllocationCounter.h"

using namespace engine;

class SteadyFrame : public RenderFixture {};

TEST_F(SteadyFrame, CollectingAFullSceneAllocatesNothing) {
    Node* cam = GetScene().CreateNode("Camera");
    cam->SetPosition({0, 10, -20});
    cam->LookAt({0, 0, 0});
    cam->AddComponent<Camera>();
    MaterialPtr m = Material::Make("M", glm::vec4(1));
    SpritePtr icon = Sprites::Circle(16);
    // The nodes fill a grid twenty wide: i = 45 lands at x = 5, z = 2. Odd ones are boxes and even
    // ones spheres, sharing one material, and one in ten also carries a sprite, a line and a
    // burst, 30 nodes in total.
    for (int i = 0; i < 300; ++i) {
        Node* n = GetScene().CreateNode("Thing");
        n->SetPosition({float(i % 20), 0, float(i / 20)});
        auto* r = n->AddComponent<MeshRenderer>();
        r->mesh = Primitives::Get(i % 2 ? PrimitiveShape::Box : PrimitiveShape::Sphere);
        r->material = m;
        n->AddComponent<BlobShadow>();
        if (i % 10 == 0) {
            n->AddComponent<SpriteRenderer>()->sprite = icon;
            n->AddComponent<LineRenderer>()->positions = {{0, 0, 0}, {1, 1, 1}};
            n->AddComponent<ParticleBurst>()->Play();
        }
    }
    UiDrawItem text;
    text.text = "Score 120";
    text.fontSize = 30;
    text.max = {300, 100};
    UiDrawItem bar;
    bar.max = {200, 20};
    bar.fill = UiFill::Radial;
    bar.fillAmount = 0.3f;
    UiDrawList::Current().items = {text, bar};
    for (int i = 0; i < 3; ++i) Frame();  // warm up buffers, atlases and batches

    // The count is read after the warm-up, so first-time growth is left out of the difference.
    const long before = AllocationCount();
    for (int i = 0; i < 5; ++i) renderer->RenderNow();
    EXPECT_EQ(AllocationCount() - before, 0);
    // Drawing nothing would also give zero allocations, so this makes sure the frames had real
    // work in them.
    EXPECT_GT(renderer->Stats().drawCalls, 3);
    // The list is reached through a static accessor, so items left in it would outlive this test.
    UiDrawList::Current().Clear();
}
