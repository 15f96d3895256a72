// Cost of the overlays over a crowd: 2,000 creatures, each with a health bar
// (shown: every one has taken a hit) and a level label, all in front of the
// camera and walking, so every bar and label moves every frame. Timed: one
// frame's placement of the bars and the labels on screen.
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "BenchCounters.h"
#include "BenchFrames.h"
#include "GameContent.h"
#include "engine/app/App.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/framework/UIManager.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/HealthbarsSystem.h"
#include "game/overlays/LeveltextsSystem.h"

namespace {

using namespace Ostrel;

// Adds a child node whose rectangle is stretched over its parent's; the benchmark uses one for the
// bars and one for the labels.
engine::Node* Container(engine::Scene& scene, const char* name, engine::Node* parent) {
    engine::Node* n = scene.CreateNode(name, parent);
    n->AddComponent<engine::UiRect>()->Stretch();
    return n;
}

void BM_OverlaysOverACrowd(benchmark::State& state) {
    // Locals are destroyed in reverse order, so the content outlives the app, and the app outlives
    // the UI module and tween manager built on it.
    bench::GameContent content;
    const int count = int(state.range(0));
    engine::App app(bench::HeadlessOptions(3));
    engine::UiModule ui(app);
    engine::TweenManager tweens(app);
    engine::Scene& scene = app.GetScene();
    engine::Node* camera = scene.CreateNode("Main Camera");
    camera->AddComponent<engine::Camera>();
    camera->SetPosition({0, 30, -40});
    camera->SetLocalEulerAngles({35, 0, 0});

    engine::Node* canvas = scene.CreateNode("UI");
    canvas->AddComponent<engine::Canvas>();
    canvas->AddComponent<UIManager>();
    engine::Node* screenNode = scene.CreateNode("HealthBarsScreen", canvas);
    engine::Node* root = scene.CreateNode("Root", screenNode);
    auto* screen = screenNode->AddComponent<HealthbarsScreenUI>();
    screen->type = EGamestate::HealthBars;
    // Both containers are assigned before the first frame runs, so they are in place by the time
    // any bar or label is needed.
    screen->healthbarsTransform = Container(scene, "Healthbars", root);
    screen->leveltextsTransform = Container(scene, "Leveltexts", root);
    auto* bars = scene.CreateNode("HealthbarsSystem")->AddComponent<HealthbarsSystem>();
    auto* labels = scene.CreateNode("LeveltextsSystem")->AddComponent<LeveltextsSystem>();

    // A square of creatures around the camera's view centre.
    const int side = int(std::ceil(std::sqrt(double(count))));
    std::vector<engine::Node*> creatures;
    std::vector<HealthComponent*> healths;
    for (int i = 0; i < count; ++i) {
        engine::Node* creature = scene.CreateNode("creature" + std::to_string(i));
        // Row-major grid with 1 unit spacing, centred near the origin. With 2000 creatures side is
        // 45, so number 1999 falls in column 19, row 44, at x = -3.5, z = 21.5. The camera, 30 up
        // and pitched 35 degrees, looks at the ground about 42.8 ahead of z = -40, near z = 2.8.
        creature->SetPosition({float(i % side) - side / 2.0f, 0.0f, float(i / side) - side / 2.0f});
        creature->AddComponent<LevelComponent>()->level = i % 10;
        engine::Node* food = scene.CreateNode("Food", creature);
        auto* health = food->AddComponent<HealthComponent>();
        health->maxHealth = 3;
        creatures.push_back(creature);
        healths.push_back(health);
    }
    for (int i = 0; i < 30; ++i) app.Frame(app.Options().frameDelta);  // the announcements arrive
    // The hit has to come between the two runs of frames: after the creatures are announced, and
    // early enough for the bars to finish reacting before timing starts. It takes 1 from a maximum
    // of 3.
    for (HealthComponent* h : healths) h->TakeDamage(1, nullptr, false);
    for (int i = 0; i < 30; ++i) app.Frame(app.Options().frameDelta);  // the fills settle

    float step = 0.0f;
    for (auto _ : state) {
        // Moving the crowd is kept off the clock, and no app frame runs in the loop, so only the
        // two placement calls are timed.
        state.PauseTiming();
        step += 0.01f;
        for (size_t i = 0; i < creatures.size(); ++i) {
            glm::vec3 p = creatures[i]->Position();
            // Odd creatures step forward and even ones back, and the steps add up: after 100
            // iterations each is 1 unit from its start.
            creatures[i]->SetPosition({p.x, 0.0f, p.z + (i % 2 ? 0.01f : -0.01f)});
        }
        state.ResumeTiming();
        bars->PlaceHealthbars();
        labels->PlaceLevelLabels();
    }
    state.counters["bars"] = double(bars->HealthbarCount());
    state.counters["labels"] = double(labels->LevelLabelCount());
    // Covers one bar and one label together, since both are placed in the timed section.
    state.counters["per_creature"] = bench::TimePerItem(count);
}
BENCHMARK(BM_OverlaysOverACrowd)->Arg(2000)->Unit(benchmark::kMillisecond);

}  // namespace
