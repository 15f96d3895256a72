// Cost of the game UI per frame against the number of on-screen widgets, laid
// out as the overlay screens do it: one health bar (frame + filler image)
// and one level label per creature.
#include <benchmark/benchmark.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"

namespace {

struct UiBench {
    engine::App app;
    engine::InputModule input{app};
    engine::UiModule ui{app};
    engine::Node* canvas;

    explicit UiBench(int creatures) : app(Options()) {
        engine::Scene& scene = app.GetScene();
        canvas = scene.CreateNode("Overlay");
        canvas->AddComponent<engine::Canvas>();
        for (int i = 0; i < creatures; ++i) {
            glm::vec2 at(float(i % 40) * 27.0f, float(i / 40 % 70) * 27.0f);
            engine::Node* bar = Box(scene, canvas, "Healthbar", at, {120, 16});
            bar->AddComponent<engine::Image>()->raycastTarget = false;
            engine::Node* filler = Box(scene, bar, "Filler", {60, 8}, {116, 12});
            auto* fill = filler->AddComponent<engine::Image>();
            fill->fill = engine::UiFill::Horizontal;
            fill->SetFillAmount(0.6f);
            fill->raycastTarget = false;
            engine::Node* label = Box(scene, canvas, "Level", at + glm::vec2(0, 20), {120, 30});
            label->AddComponent<engine::Text>()->text = std::to_string(i % 9 + 1) + " LVL";
        }
        app.Frame(1.0f / 60.0f);
    }
    static engine::AppOptions Options() {
        engine::Log::SetQuiet(true);
        engine::AppOptions o;
        o.headless = true;
        o.seedGiven = true;
        return o;
    }
    static engine::Node* Box(engine::Scene& scene, engine::Node* parent, const char* name, glm::vec2 at, glm::vec2 size) {
        engine::Node* n = scene.CreateNode(name, parent);
        auto* r = n->AddComponent<engine::UiRect>();
        r->anchorMin = r->anchorMax = glm::vec2(0.0f);
        r->anchoredPosition = at;
        r->sizeDelta = size;
        return n;
    }
};

void BM_UiFrame(benchmark::State& state) {
    UiBench bench(int(state.range(0)));
    for (auto _ : state) bench.app.Frame(1.0f / 60.0f);
    // Inverted rate of (creatures x 1e-9) per second: nanoseconds per creature.
    state.counters["ns_per_creature"] = benchmark::Counter(
        double(state.range(0)) * 1e-9, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_UiPointerOverControl(benchmark::State& state) {
    UiBench bench(int(state.range(0)));
    for (auto _ : state) benchmark::DoNotOptimize(engine::UiModule::IsPointOverControl({540, 960}));
}

}  // namespace

BENCHMARK(BM_UiFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPointerOverControl)->Arg(2000)->Unit(benchmark::kMicrosecond);
