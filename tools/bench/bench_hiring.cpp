// Cost of a large team following the player: 100 teammates, each with its
// own formation point behind a player who walks in a circle, so every member
// walks every frame. Timed apart: the team's logic (the hiring system's
// update and the members' and player's movement); the whole frame (physics
// with the bodies' contacts, start steps, tweens) is the benchmark's time.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>

#include "BenchCounters.h"
#include "BenchFrames.h"
#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameData.h"
#include "game/framework/GameState.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/interactions/HiringComponent.h"
#include "game/interactions/HiringSystem.h"

namespace {

using namespace Ostrel;

// root (brain, move) / Food (food, health, body), as the creature templates name them.
engine::Node* MakeCreature(engine::Scene& scene, const std::string& name, glm::vec3 at) {
    engine::Node* root = scene.CreateNode(name);
    root->SetPosition(at);
    // The node names matter beyond this function: the benchmark looks up "Food" to hang the
    // player's hiring volume on, and "Food/Model" to give each teammate its model.
    engine::Node* food = scene.CreateNode("Food", root);
    food->SetTag("Experience");
    auto* part = food->AddComponent<FoodComponent>();
    part->stage = 1;
    food->AddComponent<HealthComponent>()->maxHealth = 3;
    food->AddComponent<engine::BoxCollider>();
    scene.CreateNode("Model", food);
    auto* brain = root->AddComponent<BrainComponent>();
    brain->stage = 1;
    // The brain and its food part sit on different nodes, so the link is made by hand here.
    brain->foodPart = part;
    brain->FoodTags = {"Experience"};
    auto* move = root->AddComponent<MoveComponent>();
    move->MoveSpeed = 4.0f;
    move->RotationSpeed = 6.0f;
    return root;
}

void BM_TeamFollowingThePlayer(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    const int count = int(state.range(0));
    engine::App app(bench::HeadlessOptions(17));
    // Declared after the app they are attached to, so the tweens and the physics world are
    // destroyed before it.
    engine::TweenManager tweens(app);
    engine::PhysicsWorld physics;
    physics.Install(app);
    engine::Scene& scene = app.GetScene();
    // The state reports gameplay but holds no systems, so it has nothing to update; the timed
    // callback below calls the hiring and movement updates itself.
    Bootstrap::currentState = std::make_shared<GameState>(EGamestate::Gameplay, false, std::vector<EGamestate>{},
                                                          std::vector<GameSystem*>{});
    auto game = std::make_shared<GameData>();
    scene.BeginBuild();
    engine::Node* player = MakeCreature(scene, "Player", {0, 0, 0});
    player->AddComponent<PlayerComponent>();
    engine::Node* volume = scene.CreateNode("Hiring", player->Find("Food"));
    volume->AddComponent<engine::SphereCollider>()->isTrigger = true;
    auto* hiring = volume->AddComponent<HiringComponent>();
    // Rows of ten behind the player.
    for (int k = 0; k < count; ++k) {
        engine::Node* point = scene.CreateNode("Point" + std::to_string(k), player);
        // Local to the player, so the formation moves with him. The ten columns are centred on
        // him: k = 0 gives x = -6.75, z = -2, and k = 99 gives x = 6.75, z = -15.5.
        point->SetLocalPosition({float(k % 10) * 1.5f - 6.75f, 0, -2.0f - float(k / 10) * 1.5f});
        hiring->teammatePoints.emplace_back(point);
    }
    game->PlayerTransform = player;
    auto* system = scene.CreateNode("HiringSystem")->AddComponent<HiringSystem>();
    // The limit equals the number of formation points made above, one for each teammate.
    system->maxTeamCount = count;
    scene.EndBuild();
    // The game data already holds the player when it is injected, and injection comes before
    // OnInit, so the system is initialised with its data in place.
    InjectionsInstaller::Inject({system}, {game.get()});
    system->OnInit();

    std::vector<UnitComponent*> units;
    for (int k = 0; k < count; ++k) {
        scene.BeginBuild();
        // Teammates start on the other side of the player from their points and twice as far
        // apart: k = 0 stands at (-15, 0, 10), k = 99 at (12, 0, 37).
        engine::Node* root = MakeCreature(scene, "Mate" + std::to_string(k), {float(k % 10) * 3.0f - 15.0f, 0, 10.0f + float(k / 10) * 3.0f});
        auto* unit = root->AddComponent<UnitComponent>();
        unit->modelTransform = root->Find("Food/Model");
        scene.EndBuild();
        units.push_back(unit);
    }
    app.Frame(app.Options().frameDelta);
    // Raising the event directly hires each unit without the player having to touch it. The frame
    // before it lets the new nodes take their start steps first.
    for (UnitComponent* unit : units) HiringComponent::OnHiringEntered.Raise(unit);

    MovementSystem movement;
    auto* playerMove = player->GetComponent<MoveComponent>();
    float angle = 0.0f;
    bench::RunFramesTimingLogic(state, app, [&] {
        angle += 0.01f;  // the player walks in a circle
        // The input is a unit vector at every angle, so the player never stands still; a full turn
        // takes about 628 calls.
        playerMove->HorizontalMovement = std::cos(angle);
        playerMove->VerticalMovement = std::sin(angle);
        // The player's input is set first and movement runs last, so it works from this frame's
        // input and team update.
        system->OnUpdate();
        movement.OnUpdate();
    });
    state.counters["team"] = double(system->TeamCount());
    state.counters["frame_per_member"] = bench::TimePerItem(count);
    // The current state is static and would outlive this run, so it is released while the app
    // still exists.
    Bootstrap::currentState.reset();
}
BENCHMARK(BM_TeamFollowingThePlayer)->Arg(100)->Unit(benchmark::kMillisecond);

}  // namespace
