#pragma once
#include <functional>
#include <memory>

#include "engine/app/AppOptions.h"
#include "engine/core/Event.h"
#include "engine/scene/Scene.h"

namespace engine {

// The phases of a frame that engine modules fill in (see App::Frame).
enum class FramePhase {
    Input,         // 1. poll live or scripted input
    PhysicsWorld,  // 2. one physics world step and its contacts (once per due step)
    Animation,     // 6. animation controllers advance, their events fire
    Tweens,        // 7. tweens advance
    Camera,        // 9. the camera brain places the main camera
    Render,        // 10. draw (nothing in headless runs)
    Count
};

// The frame loop and the process around it. One App exists per run; engine
// modules hook their work into its phases, the game registers its scenes.
class App {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current; }
    const AppOptions& Options() const { return options; }
    Scene& GetScene() { return scene; }

    // Work done in a phase; the subscription removes it.
    [[nodiscard]] Subscription OnPhase(FramePhase phase, std::function<void()> work);

    // One frame of the given unscaled step, in the house order:
    //  1 input, 2 due physics steps (OnPhysicsStep, world step, contacts),
    //  3 start steps, 4 OnFrame, 5 routines, 6 animation, 7 tweens,
    //  8 OnLateFrame, 9 camera, 10 render, 11 end-of-frame routines,
    //  deferred destruction, requested scene load.
    void Frame(float unscaledDelta);

    // Builds scene `buildIndex` and runs until the frame or time limit of the
    // options, or until RequestQuit. Returns the process exit code.
    int Run(int buildIndex = 0);
    void RequestQuit(int exitCode = 0);
    bool QuitRequested() const { return quit; }
    long FramesRun() const { return framesRun; }
    // Headless runs step by the fixed delta; live runs by the measured time.
    // Live runs cap the loop at this rate (0: uncapped).
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const { return targetFrameRate; }

private:
    void RunPhase(FramePhase phase);
    double RealNow() const;

    static inline App* current = nullptr;
    AppOptions options;
    Scene scene;
    Event<> phases[int(FramePhase::Count)];
    double startReal = 0.0;
    long framesRun = 0;
    int targetFrameRate = 60;
    int exitCode = 0;
    bool quit = false;
};

}  // namespace engine
