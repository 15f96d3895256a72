#include <gtest/gtest.h>

#include "OverlayFixture.h"
#include "game/overlays/ScreenProjection.h"

using namespace Ostrel;
using overlay_test::Creature;
using overlay_test::OverlayTest;

namespace {

// Moves its node by `step` in its late frame: after every OnFrame, before the
// camera phase, as the camera brain's own move would come.
class LateMover : public engine::Component {
public:
    glm::vec3 step{0.0f};
    void OnLateFrame() override { GetNode()->SetLocalPosition(GetNode()->LocalPosition() + step); }
};

void ExpectNear(glm::vec2 a, glm::vec2 b, float tolerance = 0.05f) {
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
}

// At 10 per second and 0.02 s a frame an overlay covers a fifth of the way.
class FollowAtFiftyFps : public OverlayTest {
protected:
    FollowAtFiftyFps() : OverlayTest(0.02f) {}
};

TEST_F(FollowAtFiftyFps, BarsAndLabelsCoverAFifthOfTheWayEachFrame) {
    Creature c = Make("wolf");
    Announce();
    HealthbarComponent* bar = bars->GetHealthbar(c.health);
    LeveltextComponent* label = labels->GetLevelLabel(c.level);
    ASSERT_NE(label, nullptr);
    const glm::vec2 barFrom = Projected(c.barAnchor), labelFrom = Projected(c.levelAnchor);
    ExpectNear(PivotOf(bar), barFrom);
    ExpectNear(PivotOf(label), labelFrom);

    c.root->SetLocalPosition({2.0f, 0.0f, 1.0f});
    host.Step();
    ExpectNear(PivotOf(bar), barFrom + 0.2f * (Projected(c.barAnchor) - barFrom));
    ExpectNear(PivotOf(label), labelFrom + 0.2f * (Projected(c.levelAnchor) - labelFrom));
    host.Step(60);
    ExpectNear(PivotOf(bar), Projected(c.barAnchor), 0.5f);
}

// At 0.2 s a frame the share is clamped to all of the way.
class FollowAtFiveFps : public OverlayTest {
protected:
    FollowAtFiveFps() : OverlayTest(0.2f) {}
};

TEST_F(FollowAtFiveFps, OverlaysSitOnTheirCreatureAsThisFramesCameraSeesIt) {
    Creature c = Make("wolf", glm::vec3(-1.0f, 0.0f, 2.0f));
    host.Step();
    ASSERT_NE(bars->GetHealthbar(c.health), nullptr);
    auto* creatureMover = c.root->AddComponent<LateMover>();
    creatureMover->step = {0.3f, 0.0f, 0.1f};
    auto* cameraMover = cameraNode->AddComponent<LateMover>();
    cameraMover->step = {0.5f, 0.0f, 0.2f};
    for (int frame = 0; frame < 3; ++frame) {
        SCOPED_TRACE(frame);
        host.Step();
        ExpectNear(PivotOf(bars->GetHealthbar(c.health)), Projected(c.barAnchor));
        ExpectNear(PivotOf(labels->GetLevelLabel(c.level)), Projected(c.levelAnchor));
    }
}

TEST_F(OverlayTest, TheFramesProjectionGivesTheCamerasOwnScreenPoints) {
    const glm::vec3 points[] = {{0, 0, 0}, {3, 1.4f, 2}, {-5, 0.5f, 12}, {0.2f, 30, -4}};
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        ScreenProjection p = ScreenProjection::Of(camera);
        for (const glm::vec3& w : points) {
            SCOPED_TRACE(testing::Message() << (orthographic ? "ortho " : "perspective ") << w.x << "," << w.y << "," << w.z);
            glm::vec3 a = p.ToScreen(w), b = camera->WorldToScreenPoint(w);
            EXPECT_NEAR(a.x, b.x, 0.01f);
            EXPECT_NEAR(a.y, b.y, 0.01f);
            EXPECT_NEAR(a.z, b.z, 1e-4f);
        }
    }
    EXPECT_FALSE(ScreenProjection::Of(nullptr).Valid());
}

TEST_F(OverlayTest, WithoutAMainCameraOverlaysStayWhereTheyAre) {
    Creature c = Make("wolf");
    Announce();
    const glm::vec2 at = PivotOf(bars->GetHealthbar(c.health));
    camera->SetEnabled(false);
    c.root->SetLocalPosition({4.0f, 0.0f, 0.0f});
    host.Step(5);
    ExpectNear(PivotOf(bars->GetHealthbar(c.health)), at);
}

}  // namespace
