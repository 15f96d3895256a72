// Physics step cost against the number of moving trigger volumes, contact
// delivery included, and ray cast throughput against a scene of colliders.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

struct ContactCounter : engine::Component {
    long* calls = nullptr;
    void OnContactEnter(engine::Collider&) override { ++*calls; }
    void OnContactStay(engine::Collider&) override { ++*calls; }
    void OnContactExit(engine::Collider&) override { ++*calls; }
};

struct Mover {
    engine::Node* node;
    glm::vec3 velocity;
};

// Nodes wandering in straight lines at 1 to 4 m/s, bouncing off the edges of
// a square of the given half size, moved by code before each physics step.
struct Wanderers {
    std::vector<Mover> movers;
    float half;

    void Add(engine::Node* node) {
        const float angle = engine::Random::Range(0.0f, 6.2831853f);
        const float speed = engine::Random::Range(1.0f, 4.0f);
        movers.push_back({node, glm::vec3(std::cos(angle), 0.0f, std::sin(angle)) * speed});
    }
    void Move(float dt) {
        for (Mover& m : movers) {
            glm::vec3 p = m.node->LocalPosition() + m.velocity * dt;
            if (std::abs(p.x) > half) m.velocity.x = -m.velocity.x;
            if (std::abs(p.z) > half) m.velocity.z = -m.velocity.z;
            m.node->SetLocalPosition(p);
        }
    }
    // Moves and steps until pair tracking and buffers have settled.
    void Settle(engine::PhysicsWorld& world, float dt) {
        for (int i = 0; i < 50; ++i) {
            Move(dt);
            world.Step(dt);
        }
    }
};

// Trigger volumes of 0.5 m radius wandering at up to 4 m/s over a square that
// grows with their number (one per 16 square metres), so each meets a few
// others now and then, as creatures' mouths and bodies do on a stage.
void BM_PhysicsStepMovingTriggers(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Random::Seed(7);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::PhysicsWorld world;
    const int count = int(state.range(0));
    const float half = std::sqrt(float(count) * 16.0f) * 0.5f;
    long calls = 0;
    Wanderers wanderers{{}, half};
    wanderers.movers.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        engine::Node* n = scene.CreateNode("trigger");
        n->SetPosition({engine::Random::Range(-half, half), 0.0f, engine::Random::Range(-half, half)});
        n->SetLayer(i % 4);
        auto* s = n->AddComponent<engine::SphereCollider>();
        s->isTrigger = true;
        s->radius = 0.5f;
        n->AddComponent<ContactCounter>()->calls = &calls;
        wanderers.Add(n);
    }
    const float dt = 0.02f;
    wanderers.Settle(world, dt);
    calls = 0;
    size_t pairs = 0;
    auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        wanderers.Move(dt);
        world.Step(dt);
        pairs += world.ContactCount();
    }
    auto elapsed = std::chrono::steady_clock::now() - start;
    double ns = double(std::chrono::duration_cast<std::chrono::nanoseconds>(elapsed).count());
    double steps = double(state.iterations());
    state.counters["pairs"] = double(pairs) / steps;
    state.counters["calls"] = double(calls) / steps;
    // Step time per volume (wall clock, moving included): flat when growth is linear.
    state.counters["ns_per_trigger"] = ns / (steps * double(count));
}

// The game's own case: creatures (a root moved by code) each carrying five
// trigger volumes in child nodes (body, mouth, attack, catch, sight).
void BM_PhysicsStepCreatures(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Random::Seed(9);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::PhysicsWorld world;
    const int count = int(state.range(0));
    const float half = std::sqrt(float(count) * 64.0f) * 0.5f;
    long calls = 0;
    Wanderers wanderers{{}, half};
    for (int i = 0; i < count; ++i) {
        engine::Node* root = scene.CreateNode("creature");
        root->SetPosition({engine::Random::Range(-half, half), 0.0f, engine::Random::Range(-half, half)});
        engine::Node* food = scene.CreateNode("Food", root);
        for (int k = 0; k < 5; ++k) {
            engine::Node* v = scene.CreateNode("volume", food);
            v->SetLocalPosition({0.0f, 0.5f, 0.4f * float(k)});
            auto* s = v->AddComponent<engine::SphereCollider>();
            s->isTrigger = k > 0;
            s->radius = k == 4 ? 1.5f : 0.4f;
            v->AddComponent<ContactCounter>()->calls = &calls;
        }
        wanderers.Add(root);
    }
    const float dt = 0.02f;
    wanderers.Settle(world, dt);
    calls = 0;
    for (auto _ : state) {
        wanderers.Move(dt);
        world.Step(dt);
    }
    state.counters["volumes"] = double(count * 5);
    state.counters["calls"] = double(calls) / double(state.iterations());
}

// 10,000 boxes and spheres over a 400 m square; short rays (2 to 6 m) from
// random points in random directions, about half of them hitting something.
void BM_RayCastShort(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::Random::Seed(11);
    engine::Scene scene;
    engine::Scene::SetCurrent(&scene);
    engine::PhysicsWorld world;
    const int count = int(state.range(0));
    const float half = std::sqrt(float(count) * 16.0f) * 0.5f;
    for (int i = 0; i < count; ++i) {
        engine::Node* n = scene.CreateNode("thing");
        n->SetPosition({engine::Random::Range(-half, half), engine::Random::Range(0.0f, 2.0f),
                        engine::Random::Range(-half, half)});
        n->SetLayer(i % 8);
        if (i % 2)
            n->AddComponent<engine::BoxCollider>()->size = glm::vec3(engine::Random::Range(0.5f, 2.0f));
        else
            n->AddComponent<engine::SphereCollider>()->radius = engine::Random::Range(0.3f, 1.0f);
    }
    for (int i = 0; i < int(state.range(2)); ++i) world.Step(0.02f);  // resting colliders settle in the broad phase
    struct Shot {
        engine::Ray ray;
        float length;
    };
    std::vector<Shot> shots;
    for (int i = 0; i < 4096; ++i) {
        float a = engine::Random::Range(0.0f, 6.2831853f);
        float e = engine::Random::Range(-0.3f, 0.3f);
        glm::vec3 dir(std::cos(a) * std::cos(e), std::sin(e), std::sin(a) * std::cos(e));
        glm::vec3 origin(engine::Random::Range(-half, half), 1.0f, engine::Random::Range(-half, half));
        shots.push_back({{origin, dir}, engine::Random::Range(2.0f, 6.0f)});
    }
    engine::RayQuery query;
    query.layerMask = state.range(1) ? engine::kAllLayers : 0x0f;
    size_t i = 0;
    long hits = 0;
    engine::RaycastHit hit;
    for (auto _ : state) {
        const Shot& s = shots[i++ & 4095];
        query.maxDistance = s.length;
        hits += world.RayCast(s.ray, hit, query);
    }
    state.counters["hit_ratio"] = double(hits) / double(state.iterations());
    state.counters["rays_per_s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

}  // namespace

BENCHMARK(BM_PhysicsStepMovingTriggers)->Arg(1000)->Arg(5000)->Arg(20000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhysicsStepCreatures)->Arg(300)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RayCastShort)
    ->Args({10000, 1, 1})
    ->Args({10000, 1, 200})
    ->Args({10000, 0, 200})
    ->ArgNames({"colliders", "all_layers", "steps"});
