// Frame cost against component count: dispatch of OnFrame, and components
// that override nothing (which must cost nothing per frame).
#include <benchmark/benchmark.h>

#include "BenchCounters.h"

#include "engine/app/App.h"
#include "engine/core/Log.h"

namespace {

struct Ticker : engine::Component {
    int ticks = 0;
    void OnFrame() override { ++ticks; }
};

struct Idle : engine::Component {};

template <class T>
void FrameWith(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::AppOptions options;
    options.headless = true;
    options.seedGiven = true;
    engine::App app(options);
    engine::Scene& scene = app.GetScene();
    const int count = int(state.range(0));
    // Ten components per node, as on a creature.
    for (int i = 0; i < count / 10; ++i) {
        engine::Node* n = scene.CreateNode("n");
        for (int k = 0; k < 10; ++k) n->AddComponent<T>();
    }
    app.Frame(1.0f / 60.0f);  // start steps
    for (auto _ : state) app.Frame(1.0f / 60.0f);
    state.counters["per_component"] = bench::TimePerItem(double(count));  // per component per frame
}

void BM_FrameOnFrameComponents(benchmark::State& state) { FrameWith<Ticker>(state); }
void BM_FrameIdleComponents(benchmark::State& state) { FrameWith<Idle>(state); }

}  // namespace

BENCHMARK(BM_FrameOnFrameComponents)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FrameIdleComponents)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);
