// The renderer's demo scene, headless and shot under Xvfb.
#include <gtest/gtest.h>

#include "engine/draw2d/UiDrawList.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderFixture.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiModule.h"
#include "game/app/RenderDemo.h"
#include "support/Screenshots.h"

using namespace engine;
using Ostrel::RenderDemo;

namespace {

constexpr int kWidth = 540, kHeight = 1170;

class Demo : public RenderFixture {
protected:
    // The demo's UI is made of UI components; the UI module turns them into the draw list.
    engine::UiModule ui{*app};
    Demo() : RenderFixture(kWidth, kHeight) {
        RenderDemo::Register();
        GetScene().Build(RenderDemo::kBuildIndex);
        for (int i = 0; i < 5; ++i) Frame();
    }
    ~Demo() override {
        UiDrawList::Current().Clear();
        RenderSettings::Current().Reset();
    }
    glm::vec2 OnScreen(glm::vec3 world) { return glm::vec2(Camera::Main()->WorldToScreenPoint(world)); }
    glm::vec2 NodeOnScreen(const char* name) { return OnScreen(GetScene().FindNode(name)->Position()); }
};

glm::ivec3 At(const Sprite& s, glm::vec2 p) { return testing_support::PixelAt(s, p); }

glm::ivec3 Rgb(glm::vec4 c) { return glm::ivec3(glm::round(glm::vec3(c) * 255.0f)); }

::testing::AssertionResult Near(glm::ivec3 got, glm::ivec3 want, int tolerance, const char* what) {
    glm::ivec3 d = glm::abs(got - want);
    if (d.x <= tolerance && d.y <= tolerance && d.z <= tolerance) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << what << ": got (" << got.x << "," << got.y << "," << got.z << "), want ("
                                         << want.x << "," << want.y << "," << want.z << ") within " << tolerance;
}

}  // namespace

TEST_F(Demo, RunsHeadlessWithAHandfulOfDrawCalls) {
    const RenderStats& s = renderer->Stats();
    EXPECT_EQ(s.meshBatches, 5) << "ground, box, sphere, lamp, creature";
    EXPECT_EQ(s.worldRuns, 4) << "shadow, sprite, line, particles";
    EXPECT_EQ(s.uiRuns, 8) << "text, bar, dial, icon, silhouette, joystick base, ring, handle";
    EXPECT_EQ(s.drawCalls, 17);
    EXPECT_FALSE(UiDrawList::Current().items.empty());
}

TEST_F(Demo, ScreenshotUnderXvfbShowsEveryElementWhereItBelongs) {
    if (const std::string why = testing_support::WhyNoScreenshots(); !why.empty()) GTEST_SKIP() << why;
    std::string error;
    SpritePtr shot = testing_support::ShootUnderXvfb("ostrel_demo", "--demo --frames 5", kWidth, kHeight, error);
    ASSERT_TRUE(shot) << error;
    const Sprite& s = *shot;
    const glm::vec2 screen(kWidth, kHeight);

    // Lit primitives and the composite creature.
    glm::ivec3 box = At(s, NodeOnScreen("RedBox"));
    EXPECT_TRUE(box.x > 140 && box.y < 90 && box.z < 90) << "box " << box.x << "," << box.y << "," << box.z;
    glm::ivec3 sphere = At(s, NodeOnScreen("BlueSphere"));
    EXPECT_TRUE(sphere.z > 140 && sphere.x < 100) << "sphere " << sphere.x << "," << sphere.y << "," << sphere.z;
    const Node* model = GetScene().FindNode("Creature")->Find("Model");
    const Mesh& body = *model->GetComponent<MeshRenderer>()->mesh;
    glm::ivec3 creature = At(s, OnScreen(model->TransformPoint(body.BoundsCenter())));
    EXPECT_TRUE(creature.x > 140 && creature.y > 90 && creature.z < 90)
        << "creature " << creature.x << "," << creature.y << "," << creature.z;
    // Lit means shaded: the sphere is brighter towards the light than away from it.
    EXPECT_GT(At(s, OnScreen({-0.3f, 1.2f, 0.3f})).z, At(s, OnScreen({0.3f, 0.2f, 0.3f})).z);

    // Distance fog: the ground beyond the fog's end is the fog colour, the ground near the camera is grass.
    const RenderSettings& air = RenderSettings::Current();
    EXPECT_TRUE(Near(At(s, OnScreen({0.0f, 0.0f, air.fogEnd + 10.0f})), Rgb(glm::vec4(air.fogColor, 1)), 6, "far ground"));
    EXPECT_FALSE(Near(At(s, OnScreen({1.5f, 0.0f, -4.5f})), Rgb(glm::vec4(air.fogColor, 1)), 60, "near ground"));

    // World sprite, line (halfway along its colours).
    EXPECT_TRUE(Near(At(s, NodeOnScreen("Sprite")), Rgb(RenderDemo::kSpriteColor), 30, "sprite"));
    EXPECT_TRUE(Near(At(s, OnScreen({0.0f, 0.05f, -2.6f})), Rgb((RenderDemo::kLineStart + RenderDemo::kLineEnd) * 0.5f),
                     40, "line middle"));

    // Text: white glyph pixels inside the title's box, none just below it.
    int white = 0, whiteBelow = 0;
    glm::vec2 title = RenderDemo::kTitleCenter * screen;
    for (int y = -40; y < 40; ++y)
        for (int x = -200; x < 200; ++x) {
            glm::ivec3 c = At(s, title + glm::vec2(x, y)), below = At(s, title + glm::vec2(x, y - 90));
            white += c.x > 235 && c.y > 235 && c.z > 235;
            whiteBelow += below.x > 235 && below.y > 235 && below.z > 235;
        }
    EXPECT_GT(white, 300);
    EXPECT_EQ(whiteBelow, 0);

    // Filled bar: fill colour before its fill amount, background after.
    glm::vec2 barMin = RenderDemo::kBarMin * screen, barMax = RenderDemo::kBarMax * screen;
    float barY = (barMin.y + barMax.y) * 0.5f;
    auto barAt = [&](float t) { return At(s, {barMin.x + (barMax.x - barMin.x) * t, barY}); };
    EXPECT_TRUE(Near(barAt(0.3f), Rgb(RenderDemo::kBarFillColor), 12, "bar filled part"));
    EXPECT_TRUE(Near(barAt(RenderDemo::kBarFill - 0.03f), Rgb(RenderDemo::kBarFillColor), 12, "bar before its end"));
    EXPECT_TRUE(Near(barAt(RenderDemo::kBarFill + 0.03f), Rgb(RenderDemo::kBarBackColor), 12, "bar after its end"));

    // Radial dial at three quarters: filled on the right, open at the top left.
    glm::vec2 dial = RenderDemo::kDialCenter * screen;
    float r = RenderDemo::kDialRadius * screen.x;
    EXPECT_TRUE(Near(At(s, dial + glm::vec2(0.6f * r, 0)), Rgb(RenderDemo::kDialColor), 12, "dial filled"));
    EXPECT_TRUE(Near(At(s, dial + glm::vec2(0, -0.6f * r)), Rgb(RenderDemo::kDialColor), 12, "dial bottom"));
    EXPECT_FALSE(Near(At(s, dial + glm::vec2(-0.45f * r, 0.45f * r)), Rgb(RenderDemo::kDialColor), 60, "dial open part"));

    // The creature's snapshots: its own colours, and its silhouette in one flat colour.
    auto count = [&](glm::vec2 center, auto test) {
        int n = 0, half = int(RenderDemo::kIconHalfSize * screen.x);
        for (int y = -half; y < half; ++y)
            for (int x = -half; x < half; ++x) n += test(At(s, center * screen + glm::vec2(x, y)));
        return n * 100 / (4 * half * half);  // percent of the image
    };
    auto yellow = [](glm::ivec3 c) { return c.x > 150 && c.y > 100 && c.z < 90; };
    auto flat = [&](glm::ivec3 c) { return Near(c, Rgb(RenderDemo::kSilhouetteColor), 3, "").operator bool(); };
    EXPECT_GT(count(RenderDemo::kIconCenter, yellow), 5);
    EXPECT_EQ(count(RenderDemo::kIconCenter, flat), 0);
    EXPECT_GT(count(RenderDemo::kSilhouetteCenter, flat), 25);
    EXPECT_EQ(count(RenderDemo::kSilhouetteCenter, yellow), 0);

    // Joystick: white handle off the centre of a translucent base with a ring.
    glm::vec2 joy = RenderDemo::kJoystickCenter * screen;
    float jr = RenderDemo::kJoystickRadius * screen.x;
    glm::ivec3 handle = At(s, joy + RenderDemo::kJoystickHandle * jr);
    EXPECT_TRUE(handle.x > 230 && handle.y > 230 && handle.z > 230);
    glm::ivec3 rim = At(s, joy + glm::vec2(0, -jr + 6)), base = At(s, joy - RenderDemo::kJoystickHandle * jr);
    glm::ivec3 outside = At(s, joy + glm::vec2(0, -jr - 20));
    EXPECT_GT(rim.y, base.y + 20) << "the ring is brighter than the base";
    EXPECT_GT(base.x, outside.x + 20) << "the base lightens the ground";
}
