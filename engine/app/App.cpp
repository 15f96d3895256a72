#include "engine/app/App.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/routines/Routine.h"

namespace engine {
namespace {
constexpr int kMaxPhysicsStepsPerFrame = 8;
// A paused window redraws this often, so it costs next to nothing.
constexpr int kPausedFrameRate = 10;
}  // namespace

App::App(AppOptions opts) : FrameLoop(std::move(opts)) {
    current = this;
    Scene::SetCurrent(&scene);
    Time::Reset();
    if (!options.seedGiven) options.seed = uint64_t(std::chrono::system_clock::now().time_since_epoch().count());
    Random::Seed(options.seed);
    Log::SetVerbose(options.verbose);
    startReal = Time::ReadRealClock();
}

App::~App() {
    Routines::Clear();
    if (current == this) current = nullptr;
}

double App::RealNow() const { return Time::ReadRealClock() - startReal; }

void App::Frame(float unscaledDelta) {
    // A headless run's real clock is the sum of its steps (unless a test set
    // a clock of its own): real-time waits (delayed state changes, pool
    // returns) then fall on the same frame on every run of a seed, however
    // busy the machine is.
    const bool stepClock = options.headless && !Time::HasRealClock();
    if (stepClock) headlessReal += double(unscaledDelta);
    Time::BeginFrame(unscaledDelta, stepClock ? headlessReal : RealNow());
    RunPhase(FramePhase::Input);
    if (Time::Paused()) {
        // Only what the pause screen needs: its input (above), its layout and the picture.
        RunPhase(FramePhase::UiLayout);
        RunPhase(FramePhase::Render);
        scene.FlushDestroyed();
        scene.ApplyPendingLoad();
        ++framesRun;
        return;
    }

    int steps = 0;
    while (Time::PhysicsTime() + Time::PhysicsDelta() <= Time::GameTime() + 1e-9) {
        Time::AdvancePhysicsTime();
        if (++steps > kMaxPhysicsStepsPerFrame) continue;  // drop steps rather than spiral
        Time::SetInPhysicsStep(true);
        scene.RunHook(HookList::PhysicsStep);
        RunPhase(FramePhase::PhysicsWorld);
        Time::SetInPhysicsStep(false);
    }

    scene.RunStarts();
    scene.RunHook(HookList::Frame);
    Routines::ResumeFrame();
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::Tweens);
    scene.RunHook(HookList::LateFrame);
    RunPhase(FramePhase::Camera);
    RunPhase(FramePhase::UiLayout);
    RunPhase(FramePhase::Render);

    Routines::ResumeEndOfFrame();
    scene.FlushDestroyed();
    scene.ApplyPendingLoad();
    ++framesRun;
}

int App::Run(int buildIndex) {
    Log::Info(Format("Seed: {0}", options.seed));
    scene.Build(buildIndex);
    double lastReal = RealNow();
    while (!QuitRequested()) {
        if (options.frames >= 0 && framesRun >= options.frames) break;
        if (options.seconds >= 0 && Time::GameTime() >= options.seconds - 1e-9) break;
        float delta = options.frameDelta;
        if (!options.headless) {
            double now = RealNow();
            int rate = Time::Paused() ? kPausedFrameRate : TargetFrameRate();
            if (rate > 0) {
                double wait = 1.0 / rate - (now - lastReal);
                if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
                now = RealNow();
            }
            delta = float(std::min(now - lastReal, 0.1));
            lastReal = now;
        }
        const double before = RealNow();
        Frame(delta);
        const double cost = RealNow() - before;
        busySeconds += cost;
        slowestFrame = std::max(slowestFrame, cost);
    }
    Log::Info(Format("Ran {0} frames, {1} simulated seconds, {2} s wall time", framesRun,
                     Time::GameTime(), RealNow()));
    // What a frame costs without the wait for the next one (window runs wait).
    if (!options.headless && framesRun > 0)
        Log::Info(Format("Frame cost: {0} ms on average, {1} ms at most", busySeconds * 1000.0 / double(framesRun),
                         slowestFrame * 1000.0));
    return exitCode;
}

}  // namespace engine
