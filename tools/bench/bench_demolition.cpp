// Cost of breaking scenery. The demolition pool breaks and resets every body
// once when the stage loads, so a demolition during play is a reset and a
// fracture of a body whose fragments exist; the first break, which makes
// them, is measured apart. The prop is a generated tree (trunk and crown).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace {

engine::AppOptions Headless() {
    engine::AppOptions o;
    o.headless = true;
    o.seedGiven = true;
    return o;
}

engine::MeshPtr Tree() {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->name = "Tree";
    const engine::Mesh& box = *engine::Primitives::Get(engine::PrimitiveShape::Box);
    const engine::Mesh& ball = *engine::Primitives::Get(engine::PrimitiveShape::Sphere);
    mesh->Append(box, glm::scale(glm::translate(glm::mat4(1.0f), {0, 0.75f, 0}), {0.3f, 1.5f, 0.3f}), {0.4f, 0.25f, 0.1f, 1});
    mesh->Append(ball, glm::scale(glm::translate(glm::mat4(1.0f), {0, 2.0f, 0}), {1.6f, 1.4f, 1.6f}), {0.1f, 0.6f, 0.2f, 1});
    return mesh;
}

engine::Demolishable* MakeProp(engine::Scene& scene, const engine::MeshPtr& mesh, int cuts) {
    engine::Node* n = scene.CreateNode("Tree");
    n->AddComponent<engine::MeshRenderer>()->mesh = mesh;
    auto* d = n->AddComponent<engine::Demolishable>();
    d->pieces = glm::vec3(float(cuts));
    d->burst = 3.0f;  // as the game's breakable bodies
    return d;
}

// A demolition during play: reset the pooled body, move it onto the next prop, break it.
void BM_DemolitionPooledBreak(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app(Headless());
    engine::PhysicsWorld world;
    world.Install(app);
    engine::Demolishable* prop = MakeProp(app.GetScene(), Tree(), int(state.range(0)));
    prop->Fracture();
    prop->Reset();
    float x = 0;
    for (auto _ : state) {
        prop->Reset();
        prop->GetNode()->SetPosition({x += 1.0f, 0, 0});
        prop->Fracture();
    }
    state.counters["fragments"] = double(prop->FragmentCount());
}

// The first break of a body, which makes its fragment nodes.
void BM_DemolitionFirstBreak(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    engine::App app(Headless());
    engine::PhysicsWorld world;
    world.Install(app);
    engine::MeshPtr mesh = Tree();
    size_t fragments = 0;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Demolishable* prop = MakeProp(app.GetScene(), mesh, int(state.range(0)));
        state.ResumeTiming();
        prop->Fracture();
        state.PauseTiming();
        fragments = prop->FragmentCount();
        app.GetScene().Destroy(prop->GetNode());
        app.Frame(1.0f / 60.0f);
        state.ResumeTiming();
    }
    state.counters["fragments"] = double(fragments);
}

// Fifty props break in one frame: each pooled body is moved onto its prop
// and broken, then the frame runs with every fragment falling (physics step,
// contacts, start steps). Timed: the breaks and that frame together, also
// apart ("breaks_ms", "frame_ms"). The second argument says where the bodies
// come from: 1, reset (a pooled body's first use after the stage loads: its
// fragments join the physics world; the reset is not timed); 0, broken
// elsewhere before (every later use: the fragments of the last use move over).
void BM_FiftyPropsBreakInOneFrame(benchmark::State& state) {
    engine::Log::SetQuiet(true);
    constexpr int kProps = 50;
    const bool fromReset = state.range(1) != 0;
    engine::App app(Headless());
    engine::PhysicsWorld world;
    world.Install(app);
    engine::MeshPtr mesh = Tree();
    std::vector<engine::Demolishable*> props;
    for (int i = 0; i < kProps; ++i) {
        props.push_back(MakeProp(app.GetScene(), mesh, int(state.range(0))));
        props.back()->Fracture();  // the pool breaks and resets each body once when the stage loads
        props.back()->Reset();
    }
    float x = 0;
    size_t fragments = 0;
    double breaks = 0.0, frame = 0.0;
    for (auto _ : state) {
        x += 100.0f;
        fragments = 0;
        if (fromReset) {  // as the stage left them: untimed
            state.PauseTiming();
            for (engine::Demolishable* prop : props) prop->Reset();
            app.Frame(1.0f / 60.0f);
            state.ResumeTiming();
        }
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kProps; ++i) {
            props[size_t(i)]->GetNode()->SetPosition({x + float(i % 10) * 4.0f, 0, float(i / 10) * 4.0f});
            props[size_t(i)]->Fracture();
            fragments += props[size_t(i)]->FragmentCount();
        }
        const auto broken = std::chrono::steady_clock::now();
        app.Frame(1.0f / 60.0f);
        breaks += std::chrono::duration<double>(broken - start).count();
        frame += std::chrono::duration<double>(std::chrono::steady_clock::now() - broken).count();
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["breaks_ms"] = breaks / iterations * 1e3;
    state.counters["frame_ms"] = frame / iterations * 1e3;
    state.counters["fragments"] = double(fragments);
    state.counters["per_prop"] = benchmark::Counter(double(kProps), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_FiftyPropsBreakInOneFrame)
    ->ArgNames({"cuts", "from_reset"})
    ->ArgsProduct({{2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DemolitionPooledBreak)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DemolitionFirstBreak)->Arg(2)->Arg(3)->Unit(benchmark::kMicrosecond);
