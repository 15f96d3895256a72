// Streaming the first world: one chunk of the real content streamed in
// (instantiated with its creation callbacks, its collider joining physics)
// and out (unloaded and destroyed), and the five-minute walk in one direction
// with the callers streaming chunks and filling spawn points, timed frame by
// frame in processor time (counters: the slowest frame and the mean, in ms).
#include <benchmark/benchmark.h>

#include "GameContent.h"

#include <algorithm>
#include <ctime>

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/app/GameModule.h"
#include "game/framework/GameData.h"
#include "game/data/ScriptableStage.h"
#include "game/world/CallerComponents.h"
#include "game/world/ChunkSystem.h"
#include "game/world/PointSystem.h"
#include "game/world/UnloadingSystem.h"

namespace {


// The streaming half of the game scene over the first stage of the first world.
struct Stage {
    engine::AppOptions options = [] {
        engine::AppOptions o;
        o.headless = true;
        o.seed = 11;
        o.seedGiven = true;
        return o;
    }();
    engine::App app{options};
    engine::PhysicsWorld physics;
    engine::TweenManager tweens{app};
    Ostrel::GameData game;
    Ostrel::ScriptableStage* stage = nullptr;
    engine::Node* chunks = nullptr;
    Ostrel::ChunkSystem* chunkSystem = nullptr;
    Ostrel::UnloadingSystem* unloading = nullptr;

    explicit Stage(bench::GameContent& content, const char* stageId) {
        engine::Assets& assets = content.assets;
        physics.Install(app);
        if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId)) settings->ApplyTo(physics);
        stage = assets.Find<Ostrel::ScriptableStage>(stageId);
        game.ChunkList = stage->ChunksList;
        for (const Ostrel::PointsList& list : stage->PointsData) game.PointsData.emplace(list.Type, list.Objects);

        engine::Scene& scene = app.GetScene();
        engine::Node* environment = scene.CreateNode("Environment");
        chunks = scene.CreateNode("Chunks", environment);
        scene.CreateNode("Other", environment);
        engine::Node* systems = scene.CreateNode("Systems");
        chunkSystem = scene.CreateNode("ChunkSystem", systems)->AddComponent<Ostrel::ChunkSystem>();
        for (int z = -1; z <= 1; ++z)
            for (int x = -1; x <= 1; ++x) chunkSystem->chunkPositions.push_back(glm::vec3(float(x), 0.0f, float(z)));
        chunkSystem->chunkLayer = {22};
        chunkSystem->chunkTimerCooldown = 0.5f;
        auto* points = scene.CreateNode("PointSystem", systems)->AddComponent<Ostrel::PointSystem>();
        unloading = scene.CreateNode("UnloadingSystem", systems)->AddComponent<Ostrel::UnloadingSystem>();
        unloading->isDestroying = true;
        engine::Reflected* shared[] = {&game};
        for (engine::Component* c : std::vector<engine::Component*>{chunkSystem, points, unloading})
            engine::ComponentRegistry::Inject(*c, shared);
        unloading->OnInit();
    }
};

void BM_StreamOneChunkInAndOut(benchmark::State& st) {
    bench::GameContent content;
    Stage s(content, "stages/meadow_0");
    const engine::Template* chunk = s.stage->ChunksList.front();
    engine::Scene& scene = s.app.GetScene();
    for (auto _ : st) {
        engine::Node* n = chunk->Instantiate(scene, s.chunks, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        s.unloading->UnloadObject(n, nullptr);
        scene.FlushDestroyed();
    }
    st.counters["nodes"] = double(chunk->NodeCount());
}
BENCHMARK(BM_StreamOneChunkInAndOut)->Unit(benchmark::kMicrosecond);

// Filling the eight missing neighbours of a reached chunk (eight rays, eight
// chunks streamed in), then clearing them again outside the timing.
void BM_FillARing(benchmark::State& st) {
    bench::GameContent content;
    Stage s(content, "stages/meadow_0");
    engine::Scene& scene = s.app.GetScene();
    engine::Node* start = s.stage->StartingChunk->Instantiate(scene, s.chunks, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
    for (auto _ : st) {
        s.chunkSystem->LoadChunks(start, nullptr);
        st.PauseTiming();
        for (engine::Node* c : s.chunks->Children())
            if (c != start) scene.Destroy(c);
        scene.FlushDestroyed();
        st.ResumeTiming();
    }
}
BENCHMARK(BM_FillARing)->Unit(benchmark::kMicrosecond);

// This thread's processor time, so a frame is not charged for the time the
// machine gave to other work.
double ThreadMilliseconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

// Five minutes of game time at 60 frames a second, the callers walking east
// at 6 units a second from the starting chunk; the frames are timed in the
// thread's processor time.
void BM_FiveMinuteWalk(benchmark::State& st) {
    bench::GameContent content;
    for (auto _ : st) {
        Stage s(content, "stages/meadow_0");
        engine::Scene& scene = s.app.GetScene();
        s.stage->StartingChunk->Instantiate(scene, s.chunks, glm::vec3(0.0f), glm::quat(1, 0, 0, 0));
        engine::Node* callers = content.assets.Find<engine::Template>("templates/world/callers")->Instantiate(scene);
        double slowest = 0.0, total = 0.0;
        const int frames = 5 * 60 * 60;
        for (int f = 1; f <= frames; ++f) {
            callers->SetPosition(glm::vec3(float(f) * 0.1f, 0.0f, 0.0f));
            const double t0 = ThreadMilliseconds();
            s.app.Frame(1.0f / 60.0f);
            const double ms = ThreadMilliseconds() - t0;
            slowest = std::max(slowest, ms);
            total += ms;
        }
        st.counters["slowest_ms"] = slowest;
        st.counters["mean_ms"] = total / frames;
        st.counters["chunks_at_end"] = double(s.chunks->ChildCount());
    }
}
BENCHMARK(BM_FiveMinuteWalk)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
