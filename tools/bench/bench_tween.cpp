// Cost of one tween pass with many live tweens: the game never has more than
// a few hundred at once, so 10,000 is a generous ceiling.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"

namespace {
using engine::Ease;
using engine::LoopType;
using engine::Tween;

// A mix like the game's: moves, scale punches, rotations, value tweens and
// small sequences, all endless so the count stays fixed. Kind -1 is the mix;
// 0..4 measure one kind alone (move, punch, rotation, value, sequence).
void BM_TweenPass(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Scene scene;
    engine::TweenManager tweens;
    const int count = int(state.range(0));
    std::vector<float> values(size_t(count / 5 + 1), 0.0f);
    for (int i = 0; i < count; ++i) {
        engine::Node* n = scene.CreateNode("n");
        switch (state.range(1) >= 0 ? int(state.range(1)) : i % 5) {
            case 0: Tween::MoveLocal(n, {1, 0, 0}, 1.0f).SetLoops(-1, LoopType::Yoyo); break;
            case 1: Tween::PunchScale(n, glm::vec3(0.15f), 0.6f, 6).SetLoops(-1); break;
            case 2: Tween::RotateLocal(n, {0, 180, 0}, 0.8f).SetEase(Ease::InOutSine).SetLoops(-1, LoopType::Yoyo); break;
            case 3: {
                float* v = &values[size_t(i / 5)];
                Tween::Float([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.3f)
                    .SetTarget(n)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
            }
            default:
                Tween::Sequence()
                    .Append(Tween::JumpLocal(n, {0, 0, 1}, 1.0f, 1, 0.5f).SetEase(Ease::OutBack))
                    .AppendInterval(0.1f)
                    .SetLoops(-1, LoopType::Yoyo);
                break;
        }
    }
    for (int i = 0; i < 60; ++i) tweens.Advance(1.0f / 60.0f);  // all started
    for (auto _ : state) tweens.Advance(1.0f / 60.0f);
    state.counters["tweens"] = double(tweens.ActiveCount());
    state.counters["tweens_per_s"] = benchmark::Counter(double(count), benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(BM_TweenPass)->ArgNames({"tweens", "kind"})->Args({1000, -1})->Args({10000, -1})->Args({10000, 0})->Args({10000, 1})->Args({10000, 2})->Args({10000, 3})->Args({10000, 4})->Unit(benchmark::kMicrosecond);
