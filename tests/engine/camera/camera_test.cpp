/*
 * Steps a headless app frame by frame and checks where the main camera ends up and which lens it
 * has. Virtual cameras place themselves from a path or a followed node; the brain picks the live
 * one by priority and copies or blends its pose and field of view onto the main camera. Nothing
 * moves until the host steps, so each test changes a setting, steps, and then reads the result.
 * One frame is 0.1 seconds in the fixture, so blend progress can be worked out from the number of
 * steps.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "support/HeadlessApp.h"
#include "support/VectorExpect.h"

using namespace engine;

namespace {

using testing_support::ExpectNear;

// A main camera with a brain and two parked virtual cameras, 10 frames a second.
struct Cameras : ::testing::Test {
    // A starts with priority 10 against 0 for B, so A is live after the first step. Their
    // positions and lenses differ, which lets one number show how far a blend has come.
    Cameras() {
        Node* mainNode = host.Scene().CreateNode("Main Camera");
        lens = mainNode->AddComponent<Camera>();
        brain = mainNode->AddComponent<CameraBrain>();
        a = Make("A", {0, 0, 0}, 40.0f, 10);
        b = Make("B", {10, 0, 0}, 60.0f, 0);
    }
    VirtualCamera* Make(const char* name, glm::vec3 at, float fov, int priority) {
        Node* n = host.Scene().CreateNode(name);
        n->SetPosition(at);
        auto* c = n->AddComponent<VirtualCamera>();
        c->fieldOfView = fov;
        c->priority = priority;
        return c;
    }
    glm::vec3 MainPosition() const { return brain->GetNode()->Position(); }

    // Declared before the camera system, which is built from its app, and so destroyed after it.
    testing_support::HeadlessApp host{0.1f};
    VirtualCameraSystem cameras{host.app};
    Camera* lens;
    CameraBrain* brain;
    VirtualCamera *a, *b;
};

}  // namespace

TEST_F(Cameras, BrainCutsWhenTheBlendTimeIsZero) {
    // The style still asks for easing; the zero time alone makes the switch a cut.
    brain->defaultBlend = {BlendStyle::EaseInOut, 0.0f};
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), a);
    ExpectNear(MainPosition(), {0, 0, 0});
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f);
    // The first live camera is a cut in any case, so this second switch is the one that tests the
    // setting.
    b->priority = 100;
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), b);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(MainPosition(), {10, 0, 0});
    EXPECT_FLOAT_EQ(lens->fieldOfView, 60.0f) << "the main camera takes the live camera's lens";
}

TEST_F(Cameras, BrainBlendsOverTheDefaultTimeReadAtTheSwitch) {
    host.Step();  // the first live camera is a cut, whatever the blend
    ExpectNear(MainPosition(), {0, 0, 0});
    brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    b->priority = 100;
    // Five frames are half of the one second blend: x is halfway from 0 to 10, and the lens
    // halfway from 40 to 60.
    host.Step(5);
    EXPECT_TRUE(brain->IsBlending());
    ExpectNear(MainPosition(), {5, 0, 0});
    EXPECT_NEAR(lens->fieldOfView, 50.0f, 1e-3f);
    brain->defaultBlend = {BlendStyle::Cut, 0.0f};  // changes the next switch, not this one
    host.Step(5);
    EXPECT_FALSE(brain->IsBlending());
    ExpectNear(MainPosition(), {10, 0, 0});
    b->priority = 0;
    // This switch back to A reads the new Cut setting and is done in a single frame.
    host.Step();
    ExpectNear(MainPosition(), {0, 0, 0});
}

// The installer's screen fit survives the brain: lenses authored for 9:16
// keep their horizontal angle on a wider screen, also through a blend.
TEST_F(Cameras, BrainFitsTheLensToTheScreenShapeItWasToldOf) {
    // The screen size is static state shared with other tests, so it is saved here and put back at
    // the end. The checks between are EXPECT, which do not return early and skip the restore.
    int width = Screen::Width(), height = Screen::Height();
    Screen::SetSize(1080, 1080);
    brain->referenceAspect = 1080.0f / 1920.0f;
    host.Step();
    // The screen is square, so its aspect of 1 is wider than 0.5625. Keeping the horizontal angle
    // narrows the vertical one: tan(20 degrees) * 0.5625 is about 0.205, which gives a field of
    // view near 23.1 degrees.
    float fitted = CameraBrain::FitFieldOfView(40.0f, 1080.0f / 1920.0f, 1.0f);
    EXPECT_LT(fitted, 40.0f);
    EXPECT_NEAR(lens->fieldOfView, fitted, 1e-4f);
    // Fitting the already fitted value again would narrow the lens further on each frame.
    host.Step(3);
    EXPECT_NEAR(lens->fieldOfView, fitted, 1e-4f) << "not undone on later frames";
    brain->defaultBlend = {BlendStyle::Linear, 1.0f};
    b->priority = 100;
    host.Step(5);
    // Halfway between the authored 40 and 60 is 50, and only then is the fit applied. Blending two
    // fitted lenses would give a different number.
    EXPECT_NEAR(lens->fieldOfView, CameraBrain::FitFieldOfView(50.0f, 1080.0f / 1920.0f, 1.0f), 1e-3f)
        << "the blend runs between the authored lenses";
    brain->referenceAspect = 0.0f;
    // Five frames finish the blend and one more shows the resting value.
    host.Step(6);
    EXPECT_NEAR(lens->fieldOfView, 60.0f, 1e-4f) << "without a reference the lens is copied";
    Screen::SetSize(width, height);
}

TEST_F(Cameras, EaseInOutStartsAndEndsSlowly) {
    host.Step();
    brain->defaultBlend = {BlendStyle::EaseInOut, 2.0f};
    b->priority = 100;
    host.Step(5);  // a quarter of the way in time
    // Smoothstep, 3t^2 - 2t^3: after 0.5 of 2 seconds t is 0.25, so 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(MainPosition().x, 10.0f * 0.15625f, 1e-3f);
    host.Step(10);
    // Fifteen frames in, t is 0.75 and the curve gives 1.6875 - 0.84375 = 0.84375, the mirror
    // image of the first value.
    EXPECT_NEAR(MainPosition().x, 10.0f * 0.84375f, 1e-3f);
}

TEST_F(Cameras, HighestPriorityWinsAndTiesKeepTheCurrentCamera) {
    host.Step();
    ASSERT_EQ(brain->LiveCamera(), a);
    VirtualCamera* c = Make("C", {0, 5, 0}, 30.0f, 10);  // starts counting later, same priority
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), a) << "a tie keeps the live camera";
    c->priority = 11;
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), c);
    c->priority = 10;
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), c) << "back to a tie: still the live one";
    // An inactive node and, below, a disabled component both take a camera out of the choice,
    // whatever its priority.
    c->GetNode()->SetActive(false);
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), a);
    a->SetEnabled(false);
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), b) << "any counting camera beats none";
}

TEST_F(Cameras, WithoutCountingCamerasTheMainCameraStays) {
    brain->defaultBlend = {BlendStyle::Cut, 0.0f};
    // A is live first, so the test covers losing the live camera and not just never having had
    // one.
    host.Step();
    a->SetEnabled(false);
    b->SetEnabled(false);
    // Set by hand once no virtual camera counts; the brain has to leave both the lens and the
    // position alone.
    lens->fieldOfView = 75.0f;
    brain->GetNode()->SetPosition({3, 3, 3});
    host.Step(3);
    EXPECT_EQ(brain->LiveCamera(), nullptr);
    ExpectNear(MainPosition(), {3, 3, 3});
    EXPECT_FLOAT_EQ(lens->fieldOfView, 75.0f);
}

TEST_F(Cameras, DollyPathPositionCountsInPoints) {
    Node* track = host.Scene().CreateNode("Track");
    track->SetPosition({0, -32, 0});
    a->path = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
    a->pathNode = track;
    // The whole part selects a point and the fraction moves towards the next: 1.5 is midway
    // between (10, 0, 0) and (10, 0, 10). The track then lowers the result by 32.
    a->pathPosition = 1.5f;
    host.Step();
    ExpectNear(a->GetNode()->Position(), {10, -32, 5});
    ExpectNear(a->PathPoint(0.25f), {2.5f, -32, 0});
    // Positions outside the path stop at its first or last point and do not wrap or extrapolate.
    ExpectNear(a->PathPoint(-1.0f), {0, -32, 0});
    ExpectNear(a->PathPoint(7.0f), {10, -32, 10});
    ExpectNear(a->PathPoint(NAN), {0, -32, 0});  // a broken position sits at the start
    ExpectNear(MainPosition(), {10, -32, 5});
}

TEST_F(Cameras, DampedDollyGlidesUnlessToldTheTargetJumped) {
    a->path = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    a->damping = glm::vec3(1.0f);
    host.Step();
    ExpectNear(a->GetNode()->Position(), {0, 0, 0});  // the first placement does not glide
    a->pathPosition = 1.0f;
    // The goal is now x = 10, but one 0.1 second frame with a damping of 1 covers only a small
    // part of the way.
    host.Step();
    float x = a->GetNode()->Position().x;
    EXPECT_GT(x, 0.5f);
    EXPECT_LT(x, 2.0f) << "a damped camera glides to a new path position";
    a->pathPosition = 2.0f;
    // The jump is exactly the distance still to go, so the camera is carried along by 20 - x and
    // damping has nothing left to smooth. It has to be reported before the step that uses the new
    // position.
    a->TargetJumped({20.0f - x, 0, 0});
    host.Step();
    ExpectNear(a->GetNode()->Position(), {20, 0, 0});
}

TEST_F(Cameras, FollowKeepsTheOffsetFromItsTarget) {
    Node* player = host.Scene().CreateNode("Player");
    a->follow = player;
    a->followOffset = {0, 8, -6};
    a->GetNode()->SetEulerAngles({50, 0, 0});
    player->SetPosition({4, 0, 4});
    host.Step();
    // The offset is added in world axes: 4 - 6 = -2 on z. The camera's own tilt of 50 degrees does
    // not turn it.
    ExpectNear(a->GetNode()->Position(), {4, 8, -2});
    player->SetPosition({5, 0, 4});
    host.Step();
    ExpectNear(MainPosition(), {5, 8, -2});
    ExpectNear(brain->GetNode()->EulerAngles(), {50, 0, 0}, 1e-3f);  // as authored on the virtual camera

    // Damping is set per axis, so x lags behind while y and z follow at once.
    a->damping = {0.5f, 0.0f, 0.0f};
    player->SetPosition({15, 0, 4});
    host.Step();
    EXPECT_LT(a->GetNode()->Position().x, 15.0f) << "damped on x";
    player->SetPosition({15, 0, 40});
    host.Step();
    // 40 - 6 = 34, reached in one frame.
    EXPECT_FLOAT_EQ(a->GetNode()->Position().z, 34.0f) << "undamped on z";

    host.Scene().Destroy(player);  // the followed creature is eaten (gone at the end of the frame)
    host.Step();
    // Taken after the step in which the target went away, so the comparison covers only frames
    // without a target.
    glm::vec3 last = a->GetNode()->Position();
    host.Step(3);
    EXPECT_FALSE(a->follow);
    ExpectNear(a->GetNode()->Position(), last);  // the camera stays where it was
}

TEST(CameraContent, AuthoredBrainAndDollyCameraReadFromATemplate) {
    // Has to come before Resolve, so that the component names in the text are known.
    VirtualCameraSystem::RegisterContentTypes();
    Assets assets("unused");
    assets.AddText("scene/cameras", R"({
        "type": "Template", "name": "Cameras",
        "children": [
          {"name": "Main", "components": [ {"type": "CameraBrain", "defaultBlend": {"style": "Linear", "time": 0.5}} ]},
          {"name": "Track", "position": [0, 0, 5]},
          {"name": "Map", "components": [ {"type": "VirtualCamera", "priority": 100, "fieldOfView": 25,
              "pathNode": "Track", "path": [[0, 0, 0], [4, 0, 0]], "pathPosition": 0.5} ]} ] })");
    // The message is evaluated only when the check fails, so the first error is not read from an
    // empty list.
    ASSERT_TRUE(assets.Resolve()) << assets.Errors()[0].Text();
    testing_support::HeadlessApp host;
    VirtualCameraSystem cameras(host.app);
    Node* root = assets.Find<Template>("scene/cameras")->Instantiate(host.Scene());
    auto* brain = root->Find("Main")->GetComponent<CameraBrain>();
    auto* map = root->Find("Map")->GetComponent<VirtualCamera>();
    ASSERT_TRUE(brain && map);
    EXPECT_EQ(brain->defaultBlend.style, BlendStyle::Linear);
    EXPECT_FLOAT_EQ(brain->defaultBlend.time, 0.5f);
    host.Step();
    EXPECT_EQ(brain->LiveCamera(), map);
    // Half of the way to (4, 0, 0) is x = 2, and the Track node adds z = 5. The path is read
    // relative to that sibling, found by its name.
    ExpectNear(brain->GetNode()->Position(), {2, 0, 5});
}
