// Steady animation and camera frames allocate nothing: counted through the
// global allocation functions of this test binary.
#include <gtest/gtest.h>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessApp.h"

using namespace engine;

// Runs in three phases: build the scene, warm it up for a few steps, then count allocations over
// 120 frames of changing input. Whatever may allocate once has to happen before the count is first
// read.
TEST(SteadyFrames, AnimatorsAndCamerasAllocateNothing) {
    testing_support::HeadlessApp host;
    AnimationSystem animation(host.app);
    VirtualCameraSystem cameras(host.app);
    std::string error;
    auto controller = ParseAnimatorController(R"({
      "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"} ],
      "clips": [ {"name": "Idle", "builder": "IdleBob", "target": "Body"},
                 {"name": "Run", "builder": "RunCycle", "legs": ["LegL", "LegR"], "target": "Body"},
                 {"name": "Attack", "builder": "AttackLunge", "target": "Body", "length": 0.3} ],
      "states": [
        {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
          {"to": "Attack", "conditions": [ {"parameter": "Attack"} ]},
          {"to": "Run", "conditions": [ {"parameter": "Run"} ], "duration": 0.1} ]},
        {"name": "Run", "clip": "Run", "loop": true, "transitions": [
          {"to": "Idle", "conditions": [ {"parameter": "Run", "mode": "ifNot"} ], "duration": 0.1} ]},
        {"name": "Attack", "clip": "Attack", "transitions": [ {"to": "Idle", "exitTime": 1} ]} ] })",
                                              "steady", error);
    ASSERT_TRUE(controller) << error;
    std::vector<Animator*> animators;
    // The animators share one controller. The children carry the part names its clips use as
    // targets and legs.
    for (int i = 0; i < 20; ++i) {
        Node* model = host.Scene().CreateNode("Model");
        for (const char* part : {"Body", "LegL", "LegR"}) host.Scene().CreateNode(part, model);
        animators.push_back(model->AddComponent<Animator>());
        animators.back()->SetController(controller);
    }
    Node* player = host.Scene().CreateNode("Player");
    host.Scene().CreateNode("Main Camera")->AddComponent<CameraBrain>();
    auto* follow = host.Scene().CreateNode("Follow")->AddComponent<VirtualCamera>();
    follow->follow = player;
    follow->damping = glm::vec3(0.3f);
    auto* dolly = host.Scene().CreateNode("Dolly")->AddComponent<VirtualCamera>();
    dolly->path = {{0, 0, 0}, {5, 0, 0}};
    host.Step(5);  // bound, started, every hook list filled

    long before = AllocationCount();
    // A zero here would mean the counter is not hooked in, and the final check would then pass
    // without proving anything.
    ASSERT_GT(before, 0) << "the counter sees the set-up allocations";
    for (int frame = 0; frame < 120; ++frame) {
        // One animator is set per frame, and its value flips each time its turn comes: number 3
        // gets true at frame 3, false at 23 and true at 43. Fades in both directions therefore
        // start inside the measured frames.
        animators[size_t(frame % 20)]->SetBool("Run", frame % 40 < 20);
        // Fires at frames 0, 30, 60 and 90. Idle is the one state with a transition on Attack.
        if (frame % 30 == 0) animators[3]->SetTrigger("Attack");
        dolly->priority = frame % 60 < 30 ? 5 : 20;  // the brain switches live cameras
        // The target moves on every frame, so the damped follow camera keeps having a distance to
        // catch up.
        player->SetPosition({float(frame) * 0.1f, 0, 0});
        host.Step();
    }
    EXPECT_EQ(AllocationCount() - before, 0);
}
