// Frame cost of a living stage against its number of creatures: every one
// with a brain, movement, a body, a mouth and a vision volume, a third with
// an attack volume. The game logic (brains and movement) is timed apart from
// the rest of the frame (physics step with contact delivery to mouths,
// attacks and sight, start steps, tweens).
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "BenchCounters.h"
#include "BenchFrames.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/BrainSystem.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/VisionComponent.h"
#include "game/creatures/VisionSystem.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameState.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/MouthTrigger.h"
#include "game/interactions/TriggerSystem.h"

namespace {

using namespace Ostrel;

// Sight volumes see bodies, not each other, nor the mouths and attacks.
constexpr int kVisionLayer = 12;

// Equal stages and no strength: every contact runs the diet rule and is
// refused, so the crowd stays whole and the frames stay comparable.
void AddCreature(engine::Scene& scene, int i, float half) {
    engine::Node* root = scene.CreateNode("creature" + std::to_string(i));
    root->SetPosition({engine::Random::Range(-half, half), 0.0f, engine::Random::Range(-half, half)});
    engine::Node* food = scene.CreateNode("Food", root);
    food->SetTag("Experience");
    auto* part = food->AddComponent<FoodComponent>();
    part->stage = 1;
    part->hardness = 5;
    food->AddComponent<HealthComponent>()->maxHealth = 3;
    food->AddComponent<engine::BoxCollider>();
    scene.CreateNode("Model", food);
    auto* brain = root->AddComponent<BrainComponent>();
    brain->stage = 1;
    brain->FoodTags = {"Experience"};
    brain->foodPart = part;
    auto* move = root->AddComponent<MoveComponent>();
    move->MoveSpeed = 6.0f;
    move->RotationSpeed = 6.0f;
    engine::Node* mouth = scene.CreateNode("Mouth", food);
    mouth->SetLocalPosition({0, 0, 0.6f});
    mouth->AddComponent<engine::SphereCollider>()->isTrigger = true;
    mouth->AddComponent<MouthTrigger>();
    if (i % 3 == 0) {
        engine::Node* attack = scene.CreateNode("Attack", food);
        attack->SetLocalPosition({0, 0, 0.8f});
        attack->AddComponent<engine::SphereCollider>()->isTrigger = true;
        attack->AddComponent<AttackTrigger>();
    }
    engine::Node* eye = scene.CreateNode("Vision", root);
    eye->SetLayer(kVisionLayer);
    auto* sight = eye->AddComponent<engine::SphereCollider>();
    sight->isTrigger = true;
    sight->radius = 6.0f;
    eye->AddComponent<VisionComponent>()->Body = root;
}

void BM_LivingStage(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int count = int(state.range(0));
    engine::App app(bench::HeadlessOptions(11));
    engine::TweenManager tweens(app);
    engine::PhysicsWorld physics;
    physics.Install(app);
    physics.SetCollisionMask(kVisionLayer, engine::LayerBit(0));
    engine::Scene& scene = app.GetScene();
    Bootstrap::currentState = std::make_shared<GameState>(EGamestate::Gameplay, false, std::vector<EGamestate>{},
                                                          std::vector<GameSystem*>{});
    engine::Random::Seed(5);
    // One creature per 25 square metres: each meets a few in its sight.
    const float half = 2.5f * std::sqrt(float(count));
    auto* triggers = scene.CreateNode("TriggerSystem")->AddComponent<TriggerSystem>();
    scene.CreateNode("VisionSystem")->AddComponent<VisionSystem>();
    triggers->OnInit();
    for (int i = 0; i < count; ++i) AddCreature(scene, i, half);
    BrainSystem brains;
    MovementSystem movement;
    bench::RunFramesTimingLogic(state, app, [&] {
        brains.OnUpdate();
        movement.OnUpdate();
    });
    state.counters["logic_per_creature"] = benchmark::Counter(state.counters["logic_per_frame"] / count);
    state.counters["frame_per_creature"] = bench::TimePerItem(count);
    Bootstrap::currentState.reset();
}
BENCHMARK(BM_LivingStage)->Arg(300)->Arg(3000)->Unit(benchmark::kMillisecond);

}  // namespace
