#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "OverlayFixture.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/ui/UiModule.h"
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

// A crowd away from the screen costs the overlays nothing: neither its bars
// (shown: every creature is hurt) nor its labels are placed, and the UI
// draws nothing more for it; a creature that walks back in has its bar and
// label on its anchor at once.
TEST_F(OverlayTest, ACrowdAwayFromTheScreenIsNeitherPlacedNorDrawn) {
    auto drawnItems = [] {
        engine::UiDrawList list;
        engine::UiModule::BuildDrawList(list);
        return list.items.size();
    };
    std::vector<Creature> near = {Make("near0", {-1.0f, 0.0f, 0.0f}), Make("near1", {1.5f, 0.0f, 1.0f})};
    Announce();
    for (Creature& c : near) c.health->TakeDamage(1, nullptr, false);
    host.Step(30);
    const size_t drawnNear = drawnItems();
    EXPECT_EQ(bars->PlacedLastFrame(), near.size());
    EXPECT_EQ(labels->PlacedLastFrame(), near.size());

    // Far to both sides, far behind the camera, below it: none can reach the screen.
    const glm::vec3 away[] = {{-400, 0, 0}, {400, 0, 0}, {0, 0, -300}, {-150, 0, -60}, {60, -200, -10}, {0, 300, -10}};
    std::vector<Creature> crowd;
    for (const glm::vec3& at : away) crowd.push_back(Make("away", at));
    Announce();
    for (Creature& c : crowd) c.health->TakeDamage(1, nullptr, false);
    host.Step(30);
    EXPECT_EQ(bars->HealthbarCount(), near.size() + crowd.size());
    EXPECT_EQ(bars->PlacedLastFrame(), near.size());
    EXPECT_EQ(labels->PlacedLastFrame(), near.size());
    EXPECT_EQ(drawnItems(), drawnNear);

    Creature& back = crowd.front();
    back.root->SetLocalPosition({0.5f, 0.0f, 2.0f});
    host.Step();
    EXPECT_EQ(bars->PlacedLastFrame(), near.size() + 1);
    ExpectNear(PivotOf(bars->GetHealthbar(back.health)), Projected(back.barAnchor));
    ExpectNear(PivotOf(labels->GetLevelLabel(back.level)), Projected(back.levelAnchor));
    EXPECT_GT(drawnItems(), drawnNear);
}

// A parked overlay whose creature stands still is sorted out again once the
// camera moves: the camera turning to it, or the screen growing, brings its
// bar and label back on their anchors that frame.
TEST_F(OverlayTest, ACreatureStandingAwayComesBackWhenTheViewReachesIt) {
    Creature still = Make("still", {60.0f, 0.0f, 0.0f});
    Announce();
    still.health->TakeDamage(1, nullptr, false);
    host.Step(10);
    ASSERT_EQ(bars->PlacedLastFrame(), 0u);
    ASSERT_EQ(labels->PlacedLastFrame(), 0u);

    cameraNode->LookAt({60.0f, 0.0f, 0.0f});
    host.Step();
    EXPECT_EQ(bars->PlacedLastFrame(), 1u);
    EXPECT_EQ(labels->PlacedLastFrame(), 1u);
    ExpectNear(PivotOf(bars->GetHealthbar(still.health)), Projected(still.barAnchor));
    ExpectNear(PivotOf(labels->GetLevelLabel(still.level)), Projected(still.levelAnchor));

    cameraNode->LookAt(glm::vec3(0.0f));
    host.Step(2);
    ASSERT_EQ(bars->PlacedLastFrame(), 0u);
    camera->orthographic = true;  // another mapping with the camera where it stood
    camera->orthographicSize = 80.0f;
    host.Step();
    EXPECT_EQ(bars->PlacedLastFrame(), 1u);
}

// A parked overlay's creature may be carried by what holds it (a herd's
// node moved or shrunk) with its own local pose unchanged: its bar and label
// come back on their anchors the frame the holder brings it near the screen.
TEST_F(OverlayTest, ACreatureBroughtBackByItsHolderComesBackOnItsAnchors) {
    struct Case {
        const char* name;
        glm::vec3 local, holderFrom, holderTo, scaleTo;
    };
    const Case cases[] = {
        {"holder moved", {0.5f, 0.0f, 1.0f}, {400.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, glm::vec3(1.0f)},
        {"holder shrunk", {400.0f, 0.0f, 250.0f}, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, glm::vec3(0.004f)},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        engine::Node* holder = scene.CreateNode("Herd");
        holder->SetLocalPosition(k.holderFrom);
        Creature c = Make("held", k.local);
        c.root->SetParent(holder, false);
        Announce();
        c.health->TakeDamage(1, nullptr, false);
        host.Step(10);
        ASSERT_EQ(bars->PlacedLastFrame(), 0u);
        ASSERT_EQ(labels->PlacedLastFrame(), 0u);

        holder->SetLocalPosition(k.holderTo);
        holder->SetLocalScale(k.scaleTo);
        host.Step();
        EXPECT_EQ(bars->PlacedLastFrame(), 1u);
        EXPECT_EQ(labels->PlacedLastFrame(), 1u);
        ExpectNear(PivotOf(bars->GetHealthbar(c.health)), Projected(c.barAnchor));
        ExpectNear(PivotOf(labels->GetLevelLabel(c.level)), Projected(c.levelAnchor));
        scene.Destroy(holder);
        host.Step(2);
    }
}

// The screen test that sorts a crowd out never leaves out a ball any point
// of which shows; and it does leave out balls plainly away.
TEST_F(OverlayTest, ABallIsLeftOutOnlyWhenNoPointOfItCanShow) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> coord(-60.0f, 60.0f), size(0.1f, 8.0f), unit(-1.0f, 1.0f);
    const float margin = 40.0f;
    for (bool orthographic : {false, true}) {
        camera->orthographic = orthographic;
        ScreenProjection p = ScreenProjection::Of(camera);
        int leftOut = 0;
        for (int k = 0; k < 3000; ++k) {
            const glm::vec3 centre(coord(rng), coord(rng) * 0.5f, coord(rng));
            const float radius = size(rng);
            if (p.BallMayShow(centre, radius, margin)) continue;
            ++leftOut;
            for (int s = 0; s < 200; ++s) {
                glm::vec3 d(unit(rng), unit(rng), unit(rng));
                if (glm::length(d) < 1e-3f) continue;
                const glm::vec3 point = centre + glm::normalize(d) * radius * std::abs(unit(rng));
                ASSERT_FALSE(p.OnScreen(p.ToScreen(point), margin))
                    << (orthographic ? "ortho" : "perspective") << " ball at " << centre.x << "," << centre.y << ","
                    << centre.z << " r " << radius;
            }
        }
        EXPECT_GT(leftOut, 300) << "the test leaves out a good share of balls away from the view";
        EXPECT_FALSE(p.BallMayShow({0, 10, -40}, 1.0f, margin)) << "behind the camera";
        EXPECT_TRUE(p.BallMayShow({0, 0, 0}, 0.5f, margin)) << "at the view centre";
    }
}

}  // namespace
