// The look of a live frame: light added up in linear space and written as
// sRGB, the sky gradient where no mesh is, multisampled edges, the rim light
// on creatures, and snapshots that keep their clear background.
#include <gtest/gtest.h>

#include <filesystem>
#include <glm/gtc/quaternion.hpp>

#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/PngFile.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "support/Screenshots.h"
#include "support/UnderXvfb.h"

using namespace engine;

using testing_support::HaveDisplayOrRunUnderXvfb;

TEST(LookPass, LinearLightSkyGradientSmoothEdgesRimLightAndClearSnapshots) {
    if (!HaveDisplayOrRunUnderXvfb()) return;
    AppOptions o;
    o.seedGiven = true;
    o.windowWidth = 200;
    o.windowHeight = 200;
    App app(o);
    Renderer renderer(app);
    ASSERT_TRUE(renderer.Live()) << "no window or GL 3.3 context under this display";

    RenderSettings& s = RenderSettings::Current();
    s.Reset();
    s.fog = false;
    s.sky = true;
    s.skyTopColor = {0, 0, 1};
    s.skyHorizonColor = {1, 1, 1};
    s.lightDirection = {0, 0, 1};  // straight into the faces that look at the camera
    s.lightColor = s.ambientColor = s.ambientGroundColor = glm::vec3(128.0f / 255.0f);
    s.rimColor = {1, 0, 0};

    Scene& scene = app.GetScene();
    Node* eye = scene.CreateNode("Eye");
    eye->AddComponent<Camera>()->fieldOfView = 60.0f;
    eye->SetPosition({0, 0, -6});
    // A white tile turned about the view axis (slanted edges), left of centre, below the horizon.
    Node* tile = scene.CreateNode("Tile");
    tile->SetPosition({1.0f, -1.2f, 0});
    tile->SetRotation(glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 0, 1)));
    tile->SetLocalScale({1.5f, 1.0f, 0.05f});
    auto* tileMesh = tile->AddComponent<MeshRenderer>();
    tileMesh->mesh = Primitives::Get(PrimitiveShape::Box);
    tileMesh->material = Material::Make("White", glm::vec4(1), Shading::Flat);
    tileMesh->material->vertexColors = false;
    // A black creature ball: only its rim shows.
    Node* ball = scene.CreateNode("Ball");
    ball->SetPosition({-1.4f, -1.2f, 0});
    auto* ballMesh = ball->AddComponent<MeshRenderer>();
    ballMesh->mesh = Primitives::Build(PrimitiveShape::Sphere, 32);
    ballMesh->material = Material::Make("Creature", glm::vec4(0, 0, 0, 1), Shading::Smooth);
    ballMesh->material->vertexColors = false;
    ballMesh->material->creature = true;
    for (int i = 0; i < 3; ++i) app.Frame(1.0f / 60.0f);

    const std::string path = testing::TempDir() + "ostrel_look_pass.png";
    std::string error;
    ASSERT_TRUE(renderer.WriteScreenshot(path, error)) << error;
    SpritePtr shot = ReadPng(path, error);
    std::filesystem::remove(path);
    ASSERT_TRUE(shot) << error;
    const Camera* camera = eye->GetComponent<Camera>();
    auto at = [&](glm::vec3 world) {
        return testing_support::PixelAt(*shot, glm::vec2(camera->WorldToScreenPoint(world)));
    };

    // Half the light from the sky and half from the sun make 0.43 linear, 177 as sRGB;
    // adding the authored values would have given full white.
    const glm::ivec3 lit = at(tile->Position());
    EXPECT_NEAR(lit.x, 177, 4);
    EXPECT_EQ(lit.x, lit.z);
    // Below the horizon the sky is its horizon colour; towards the top it turns blue.
    const glm::ivec3 low = at({0, -8, 20}), top = at({0, 13, 20}), mid = at({0, 3, 20});
    EXPECT_GE(low.x, 253);
    EXPECT_GE(top.z, 250);
    EXPECT_LT(top.x, mid.x);
    EXPECT_LT(top.x, 160);
    // The tile's slanted edges blend into the white behind: pixels between both colours.
    int between = 0;
    const glm::vec2 middle(camera->WorldToScreenPoint(tile->Position()));
    for (int y = -35; y < 35; ++y)
        for (int x = -35; x < 35; ++x) {
            const int r = testing_support::PixelAt(*shot, middle + glm::vec2(x, y)).x;
            between += r > lit.x + 8 && r < 248;
        }
    EXPECT_GT(between, 10) << "no multisampled edge pixels";
    // The black ball is black face on and red at its rim.
    const glm::ivec3 centre = at(ball->Position());
    EXPECT_LT(centre.x, 30);
    int red = 0;
    for (int dx = 0; dx < 40; ++dx) {
        const glm::ivec3 c = at(ball->Position() + glm::vec3(0.3f + 0.2f * float(dx) / 40.0f, 0, 0));
        red = std::max(red, c.x - c.y);
    }
    EXPECT_GT(red, 60) << "no rim light";

    // A snapshot is a picture on a clear background, sky or not.
    SpritePtr icon = renderer.Snapshot(ball);
    ASSERT_TRUE(icon);
    EXPECT_EQ(icon->pixels[3], 0) << "the corner of an icon is clear";
    s.Reset();
}
