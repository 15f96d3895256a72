// Frame cost of animators and virtual cameras. A stage holds a few dozen
// creatures, each with one animator driving its body and legs; 1,000 is a
// generous ceiling.
#include <benchmark/benchmark.h>

#include "BenchCounters.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/app/App.h"
#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Log.h"

namespace {

// Idle and Run swap on the Run flag with a 0.1 second blend. Attack is reachable from both and
// always returns to Idle at the end of its clip, so a creature with Run still set passes through
// Idle on its way back to running. The target and leg names must match the child nodes that
// BM_AnimatorFrame creates.
constexpr const char* kCreature = R"({
  "parameters": [ {"name": "Run", "type": "bool"}, {"name": "Attack", "type": "trigger"} ],
  "clips": [ {"name": "Idle", "builder": "IdleBob", "target": "Body"},
             {"name": "Run", "builder": "RunCycle", "legs": ["L1", "L2", "L3", "L4"], "target": "Body"},
             {"name": "Attack", "builder": "AttackLunge", "target": "Body"} ],
  "states": [
    {"name": "Idle", "clip": "Idle", "loop": true, "transitions": [
      {"to": "Attack", "conditions": [ {"parameter": "Attack"} ]},
      {"to": "Run", "conditions": [ {"parameter": "Run"} ], "duration": 0.1} ]},
    {"name": "Run", "clip": "Run", "loop": true, "transitions": [
      {"to": "Attack", "conditions": [ {"parameter": "Attack"} ]},
      {"to": "Idle", "conditions": [ {"parameter": "Run", "mode": "ifNot"} ], "duration": 0.1} ]},
    {"name": "Attack", "clip": "Attack", "transitions": [ {"to": "Idle", "exitTime": 1} ]} ] })";

// Marks the default seed as given, so that runs are repeatable. The frame step is not set here
// because the benchmarks pass their own to Frame.
engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    o.seedGiven = true;
    return o;
}

// Animators running, some switching between idle and run, some attacking.
void BM_AnimatorFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app(Headless());
    // Declared after the app, so it is destroyed before the app it was built on.
    engine::AnimationSystem animation(app);
    std::string error;
    auto controller = engine::ParseAnimatorController(kCreature, "bench", error);
    const int count = int(state.range(0));
    std::vector<engine::Animator*> animators;
    for (int i = 0; i < count; ++i) {
        engine::Node* model = app.GetScene().CreateNode("Model");
        // These are the names the clips refer to as body and legs, created before the controller
        // is set.
        for (const char* part : {"Body", "L1", "L2", "L3", "L4"}) app.GetScene().CreateNode(part, model);
        auto* a = model->AddComponent<engine::Animator>();
        a->SetController(controller);
        a->SetBool("Run", i % 2 == 0);
        animators.push_back(a);
    }
    // Ten untimed frames last 0.167 seconds, longer than the 0.1 second blend, so the first switch
    // from Idle to Run is over when timing starts.
    for (int i = 0; i < 10; ++i) app.Frame(1.0f / 60.0f);
    long frame = 0;
    for (auto _ : state) {
        // A few parameter changes per frame, as movement and triggers make them.
        engine::Animator* a = animators[size_t(frame % count)];
        a->SetBool("Run", !a->GetBool("Run"));
        // Seven shares no factor with 100 or 1000, so the triggers reach every animator once in
        // `count` frames, in another order than the flag changes. With 100 animators, frame 15
        // flips the flag of number 15 and triggers number 105 % 100 = 5.
        animators[size_t((frame * 7) % count)]->SetTrigger("Attack");
        app.Frame(1.0f / 60.0f);
        ++frame;
    }
    // Divides the time of a frame by the number of animators: 1 ms for 1000 of them shows as 1us.
    state.counters["per_animator"] = bench::TimePerItem(double(count));  // per animator per frame
}

// A brain choosing among cameras, half of them following moving targets.
void BM_CameraFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app(Headless());
    engine::VirtualCameraSystem cameras(app);
    engine::Node* main = app.GetScene().CreateNode("Main Camera");
    main->AddComponent<engine::CameraBrain>();
    engine::Node* target = app.GetScene().CreateNode("Player");
    const int count = int(state.range(0));
    for (int i = 0; i < count; ++i) {
        auto* c = app.GetScene().CreateNode("Camera")->AddComponent<engine::VirtualCamera>();
        // Priorities are all different, so the brain never has to settle a tie.
        c->priority = i;
        if (i % 2 == 0) {
            c->follow = target;
            c->damping = glm::vec3(0.5f);
        } else {
            c->path = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
            c->pathPosition = 1.5f;
        }
    }
    float x = 0;
    for (auto _ : state) {
        // The target moves a little before each frame, so the damped cameras have something to
        // follow and do not come to rest.
        target->SetPosition({x += 0.01f, 0, 0});
        app.Frame(1.0f / 60.0f);
    }
}

}  // namespace

BENCHMARK(BM_AnimatorFrame)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CameraFrame)->Arg(4)->Arg(32)->Unit(benchmark::kMicrosecond);
