#pragma once
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace testing_support {

// The real clock of a test: it moves only when the test moves it.
struct ManualRealClock {
    double now = 0.0;
    ManualRealClock() {
        engine::Time::SetRealClock([this] { return now; });
    }
    ~ManualRealClock() { engine::Time::SetRealClock({}); }
    ManualRealClock(const ManualRealClock&) = delete;
    ManualRealClock& operator=(const ManualRealClock&) = delete;
};

// Options of a headless run on a screen of the given size, seed 0.
inline engine::AppOptions HeadlessScreen(int width, int height) {
    engine::AppOptions o;
    o.headless = true;
    o.seedGiven = true;
    o.screenWidth = width;
    o.screenHeight = height;
    return o;
}

// A headless app with a fixed seed and frame step; Step(n) runs n frames.
// Real time is the test's own clock: each frame takes its unscaled step of
// it, and AdvanceRealTime moves it between frames (a slow frame, a pause), so
// real-time waits run the same on every machine.
struct HeadlessApp {
    static engine::AppOptions Options(float frameDelta = 1.0f / 60.0f) {
        engine::AppOptions o;
        o.headless = true;
        o.seed = 7;
        o.seedGiven = true;
        o.frameDelta = frameDelta;
        return o;
    }
    explicit HeadlessApp(float frameDelta = 1.0f / 60.0f) : app((engine::Log::SetQuiet(true), Options(frameDelta))) {}
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            realClock.now += double(app.Options().frameDelta);
            app.Frame(app.Options().frameDelta);
        }
    }
    void AdvanceRealTime(double seconds) { realClock.now += seconds; }
    engine::Scene& Scene() { return app.GetScene(); }
    ManualRealClock realClock;  // before the app, which reads it when made
    engine::App app;
};

}  // namespace testing_support
