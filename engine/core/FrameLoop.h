#pragma once
#include <functional>
#include <utility>

#include "engine/core/AppOptions.h"
#include "engine/core/Event.h"

namespace engine {

// The phases of a frame that engine modules fill in (see App::Frame).
enum class FramePhase {
    Input,         // 1. poll live or scripted input
    PhysicsWorld,  // 2. one physics world step and its contacts (once per due step)
    Animation,     // 6. animation controllers advance, their events fire
    Tweens,        // 7. tweens advance
    Camera,        // 9. the camera brain places the main camera
    UiLayout,      // 10. UI layout and its draw list, from this frame's camera
    Render,        // 11. draw (nothing in headless runs)
    Count
};

// What a module sees of the running frame loop: the phases to hook its work
// into, the run's options and the loop's controls. The App is the one loop
// of a run; modules take a FrameLoop so that they need not know the App.
class FrameLoop {
public:
    FrameLoop(const FrameLoop&) = delete;
    FrameLoop& operator=(const FrameLoop&) = delete;

    // The running loop, or null when none runs (tests without an App).
    static FrameLoop* Current() { return current; }
    const AppOptions& Options() const { return options; }

    // Work done in a phase; the subscription removes it.
    [[nodiscard]] Subscription OnPhase(FramePhase phase, std::function<void()> work) {
        return phases[int(phase)].Subscribe(std::move(work));
    }

    void RequestQuit(int code = 0) {
        quit = true;
        exitCode = code;
    }
    bool QuitRequested() const { return quit; }
    long FramesRun() const { return framesRun; }
    // Headless runs step by the fixed delta; live runs by the measured time.
    // Live runs cap the loop at this rate (0: uncapped).
    void SetTargetFrameRate(int fps) { targetFrameRate = fps; }
    int TargetFrameRate() const { return targetFrameRate; }

protected:
    explicit FrameLoop(AppOptions opts) : options(std::move(opts)) { current = this; }
    ~FrameLoop() {
        if (current == this) current = nullptr;
    }
    void RunPhase(FramePhase phase) { phases[int(phase)].Raise(); }

    AppOptions options;
    long framesRun = 0;
    int exitCode = 0;

private:
    static inline FrameLoop* current = nullptr;
    Event<> phases[int(FramePhase::Count)];
    int targetFrameRate = 60;
    bool quit = false;
};

}  // namespace engine
