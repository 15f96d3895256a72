// Cost of the game UI per frame against the number of on-screen widgets, laid
// out as the overlay screens do it: one health bar (frame + filler image)
// and one level label per creature, over the gameplay screen's controls
// (the joystick's touch area and a few buttons).
#include <benchmark/benchmark.h>

#include "BenchCounters.h"

#include <string>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/input/InputModule.h"
#include "engine/input/InputScript.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/FloatingJoystick.h"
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

    // barsTakePointer: every bar is a pointer target too (the worst case for
    // the pointer-over-control test; the game's bars ignore the pointer).
    UiBench(int creatures, bool barsTakePointer) : app(Options()) {
        engine::Scene& scene = app.GetScene();
        canvas = scene.CreateNode("Overlay");
        canvas->AddComponent<engine::Canvas>();
        engine::Node* area = scene.CreateNode("Joystick", canvas);
        auto* areaRect = area->AddComponent<engine::UiRect>();
        areaRect->SetAnchors({0.0f, 0.0f}, {1.0f, 0.4f});
        areaRect->sizeDelta = glm::vec2(0.0f);
        Box(scene, area, "Background", {540, 300}, {300, 300})->AddComponent<engine::Image>();
        area->AddComponent<engine::FloatingJoystick>();
        for (int i = 0; i < 3; ++i) {
            engine::Node* button = Box(scene, canvas, "Button", {180.0f + 360.0f * float(i), 1800}, {200, 100});
            button->AddComponent<engine::Image>();
            button->AddComponent<engine::Button>();
        }
        for (int i = 0; i < creatures; ++i) {
            glm::vec2 at(float(i % 40) * 27.0f, float(i / 40 % 70) * 27.0f);
            engine::Node* bar = Box(scene, canvas, "Healthbar", at, {120, 16});
            bar->AddComponent<engine::Image>()->raycastTarget = barsTakePointer;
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

void PerCreature(benchmark::State& state) { state.counters["per_creature"] = bench::TimePerItem(double(state.range(0))); }

void BM_UiFrame(benchmark::State& state) {
    UiBench bench(int(state.range(0)), false);
    for (auto _ : state) bench.app.Frame(1.0f / 60.0f);
    PerCreature(state);
}

// The same frames while the player holds the joystick and drags it in circles.
void BM_UiFrameWhileSteering(benchmark::State& state) {
    UiBench bench(int(state.range(0)), false);
    std::string error;
    auto script = engine::InputScript::Parse(
        R"({"events": [{"time": 0, "type": "drag", "from": [540, 300], "to": [700, 400], "duration": 1e9}]})", "bench", error);
    bench.input.Play(std::move(*script));
    for (auto _ : state) bench.app.Frame(1.0f / 60.0f);
    PerCreature(state);
}

// Game code asks this before treating a press as a tap on the world.
void BM_UiPointerOverControl(benchmark::State& state) {
    UiBench bench(int(state.range(0)), state.range(1) != 0);
    for (auto _ : state) benchmark::DoNotOptimize(engine::UiModule::IsPointOverControl({540, 960}));
}

}  // namespace

BENCHMARK(BM_UiFrame)->Arg(100)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiFrameWhileSteering)->Arg(2000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_UiPointerOverControl)->Args({2000, 0})->Args({2000, 1})->ArgNames({"creatures", "bars_take_pointer"});
