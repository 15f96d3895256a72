#pragma once
#include <benchmark/benchmark.h>

#include <chrono>

#include "engine/app/App.h"

namespace bench {

// A headless run at 60 frames a second on a fixed seed, as the game's tests run.
inline engine::AppOptions HeadlessOptions(unsigned long long seed) {
    engine::AppOptions o;
    o.headless = true;
    o.seed = seed;
    o.seedGiven = true;
    o.frameDelta = 1.0f / 60.0f;
    return o;
}

// Two seconds of warm-up frames, then one frame of `app` per benchmark
// iteration, each after `logic` (the game logic under test, timed apart);
// sets the counter "logic_per_frame" to its mean seconds.
template <class Logic>
void RunFramesTimingLogic(benchmark::State& state, engine::App& app, Logic&& logic) {
    double seconds = 0.0;
    auto frame = [&] {
        const auto start = std::chrono::steady_clock::now();
        logic();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        app.Frame(app.Options().frameDelta);
    };
    for (int i = 0; i < 120; ++i) frame();
    seconds = 0.0;
    long frames = 0;
    for (auto _ : state) {
        frame();
        ++frames;
    }
    state.counters["logic_per_frame"] = benchmark::Counter(seconds / double(frames ? frames : 1));
}

}  // namespace bench
