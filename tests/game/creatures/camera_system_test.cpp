/*
 * Checks how CameraSystem turns growth steps into a target field of view and eases the virtual
 * camera's lens towards it. Begin builds the camera and the system, injects the player's data and
 * runs the start step; Grow then raises the static size event, the target follows after a delay,
 * and OnUpdate moves the lens. Tests of the target step the host to pass the delay, while the
 * easing test calls OnUpdate directly to count its updates.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/camera/VirtualCamera.h"
#include "game/creatures/CameraSystem.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PlayerData.h"

using namespace Ostrel;
using creature_test::CreatureTest;

namespace {

// The camera system with designer angles 40..60 over a virtual camera,
// playing `stage` (none by default).
class CameraTest : public CreatureTest {
protected:
    PlayerData player;
    ScriptableStage stage;
    engine::VirtualCamera* lens = nullptr;
    CameraSystem* system = nullptr;

    void Begin(bool withStage, bool withCamera = true) {
        player.CurrentStage = withStage ? &stage : nullptr;
        scene.BeginBuild();
        if (withCamera) {
            lens = scene.CreateNode("Follow")->AddComponent<engine::VirtualCamera>();
            lens->fieldOfView = 40.0f;
        }
        system = scene.CreateNode("CameraSystem")->AddComponent<CameraSystem>();
        system->defaultStartingFOV = 40.0f;
        system->defaultCompleteFOV = 60.0f;
        system->fovLerpingSpeed = 2.0f;
        // Stays null when the test asks for no camera.
        system->targetCamera = lens;
        scene.EndBuild();
        // Injection has to come before the step, since the start step reads the player's current
        // stage.
        InjectionsInstaller::Inject({system}, {&player});
        host.Step();  // start step
    }
    void Grow(int size) { EvolutionComponent::OnSizeChanged.Raise(size); }
};

TEST_F(CameraTest, AGrowthStepSetsTheTargetAfterAFifthOfASecond) {
    Begin(false);
    // The range from 40 to 60 is split over five stages: 20 / 5 = 4 degrees each. Stage 3
    // therefore aims at 40 + 3 * 4 = 52.
    EXPECT_FLOAT_EQ(system->FovPerStage(), 4.0f);
    EXPECT_FLOAT_EQ(system->TargetFOV(), 40.0f);
    Grow(3);
    host.Step(6);  // 0.1 s
    EXPECT_FLOAT_EQ(system->TargetFOV(), 40.0f);
    host.Step(7);
    EXPECT_FLOAT_EQ(system->TargetFOV(), 52.0f);
}

TEST_F(CameraTest, TwoGrowthStepsEndAtTheLaterStage) {
    Begin(false);
    Grow(1);
    host.Step(6);
    Grow(4);
    // 13 frames after the first event but only 7 after the second. Each event waits out its own
    // delay, so the second neither cancels nor hurries the first.
    host.Step(7);
    EXPECT_FLOAT_EQ(system->TargetFOV(), 44.0f) << "the first step lands first";
    host.Step(6);
    EXPECT_FLOAT_EQ(system->TargetFOV(), 56.0f);
}

TEST_F(CameraTest, StageValuesReplaceTheAnglesButNotTheStep) {
    struct Case {
        float starting, complete;
        glm::vec3 angles;
        float targetAtStage2;
        glm::vec3 cameraAngles;
    };
    // A stage starting at 45 gives 45 + 2 * 4 = 53; its complete angle of 80 does not widen the
    // step. Zeros mean not set: the target counts from the designer's 40 to 48, and the camera
    // keeps its own tilt of 10.
    for (Case c : {Case{45, 80, {50, 0, 0}, 53, {50, 0, 0}}, Case{0, 0, {0, 0, 0}, 48, {10, 0, 0}}}) {
        stage.StageCameraData = {c.starting, c.complete, c.angles};
        Begin(true);
        lens->GetNode()->SetLocalEulerAngles({10, 0, 0});
        system->OnStart();  // as its start step did, now over the authored angles
        EXPECT_FLOAT_EQ(system->FovPerStage(), 4.0f) << "the step comes from the designer values";
        Grow(2);
        host.Step(13);
        EXPECT_FLOAT_EQ(system->TargetFOV(), c.targetAtStage2) << "starting " << c.starting;
        EXPECT_NEAR(lens->GetNode()->LocalEulerAngles().x, c.cameraAngles.x, 1e-3f);
        // Removed at once, so the next case's events reach only its own system and camera.
        scene.DestroyImmediate(system->GetNode());
        scene.DestroyImmediate(lens->GetNode());
    }
}

TEST_F(CameraTest, TheLensEasesOnlyDuringGameplay) {
    Begin(false);
    Grow(5);
    host.Step(13);
    ASSERT_FLOAT_EQ(system->TargetFOV(), 60.0f);
    SetState(EGamestate::Defeated);
    system->OnUpdate();
    EXPECT_FLOAT_EQ(lens->fieldOfView, 40.0f) << "frozen outside gameplay";
    SetState(EGamestate::Gameplay);
    system->OnUpdate();
    // Speed 2 at 60 frames a second closes a thirtieth of the gap.
    EXPECT_NEAR(lens->fieldOfView, 40.0f + 20.0f / 30.0f, 1e-4f);
    // Each update leaves 29/30 of the gap, so after 600 of them far less than a thousandth of a
    // degree remains.
    for (int k = 0; k < 600; ++k) system->OnUpdate();
    EXPECT_NEAR(lens->fieldOfView, 60.0f, 1e-3f);
}

// Start, growth and update all have to run with no lens to turn. The target is still worked out,
// as 40 + 2 * 4 = 48.
TEST_F(CameraTest, NoCameraIsNoFault) {
    Begin(true, false);
    Grow(2);
    host.Step(13);
    system->OnUpdate();
    EXPECT_FLOAT_EQ(system->TargetFOV(), 48.0f);
}

}  // namespace
