#pragma once
#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace testing_support {

// A headless app with a fixed seed and frame step; Step(n) runs n frames.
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
        for (int i = 0; i < frames; ++i) app.Frame(app.Options().frameDelta);
    }
    engine::Scene& Scene() { return app.GetScene(); }
    engine::App app;
};

}  // namespace testing_support
