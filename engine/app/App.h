#pragma once
#include "engine/core/AppOptions.h"
#include "engine/core/FrameLoop.h"
#include "engine/scene/Scene.h"

namespace engine {

// The frame loop and the process around it. One App exists per run; engine
// modules hook their work into its phases (through the FrameLoop it is), the
// game registers its scenes.
class App : public FrameLoop {
public:
    explicit App(AppOptions options);
    ~App();
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    static App* Current() { return current; }
    Scene& GetScene() { return scene; }

    // One frame of the given unscaled step, in the house order:
    //  1 input, 2 due physics steps (OnPhysicsStep, world step, contacts),
    //  3 start steps, 4 OnFrame, 5 routines, 6 animation, 7 tweens,
    //  8 OnLateFrame, 9 camera, 10 UI layout, 11 render, 12 end-of-frame
    //  routines, deferred destruction, requested scene load.
    void Frame(float unscaledDelta);

    // Builds scene `buildIndex` and runs until the frame or time limit of the
    // options, or until RequestQuit. Returns the process exit code.
    int Run(int buildIndex = 0);

private:
    double RealNow() const;

    static inline App* current = nullptr;
    Scene scene;
    double startReal = 0.0;
    double headlessReal = 0.0;  // the real clock of headless frames
    double busySeconds = 0.0, slowestFrame = 0.0;  // time spent in frames, for the frame-cost line
};

}  // namespace engine
