// The frame budget at crowd scale: the game scene on the first stage of the
// first world with N extra creatures of the world's six forms (their real
// templates: brain, movement, body, mouth, attack, sight, model) wandering,
// seeing, chasing, eating and fighting, against the bare kernel of the same
// work per creature. Every frame is split into game logic, physics step,
// animation (with tweens), UI overlays and render collection, timed in this
// thread's processor time. Allocations per steady frame count operator new
// and the physics library's own allocator (OSTREL_BENCH_ALLOC_TRACE=N prints
// where the first N of them come from, see AllocationTrace.h;
// OSTREL_BENCH_FRAMES=N times N frames instead of the default).
// `tools/crowd_table.sh` prints the table.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <utility>

#include "AllocationTrace.h"
#include "CrowdKernel.h"
#include "GameContent.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/app/App.h"
#include "engine/assets/Template.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/core/Random.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/FrameCollector.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/MemoryPrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"
#include "game/app/CreatureDemo.h"
#include "game/creatures/BrainComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/shared/ResetSystem.h"
#include "game/world/PlayerLoadingSystem.h"
#include "support/AllocationCounter.h"

namespace {

using namespace engine;

// A saved record that starts straight on the first stage.
constexpr const char* kRecord = R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentStage": "stages/meadow_0"})";

double ThreadMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) * 1e-6;
}

enum Part { kPhysics, kAnimation, kUi, kRender, kParts };

// Brackets each timed phase: the opening hooks are subscribed before the
// engine modules, the closing ones after, so they run first and last.
struct PhaseClock {
    double spent[kParts] = {};
    double opened = 0.0;
    std::vector<Subscription> hooks;
    static constexpr FramePhase kPhases[] = {FramePhase::PhysicsWorld, FramePhase::Animation, FramePhase::Tweens,
                                             FramePhase::UiLayout, FramePhase::Render};
    static constexpr Part kPartOf[] = {kPhysics, kAnimation, kAnimation, kUi, kRender};
    void Open(FrameLoop& loop) {
        for (FramePhase p : kPhases) hooks.push_back(loop.OnPhase(p, [this] { opened = ThreadMs(); }));
    }
    void Close(FrameLoop& loop) {
        for (size_t i = 0; i < std::size(kPhases); ++i)
            hooks.push_back(loop.OnPhase(kPhases[i], [this, part = kPartOf[i]] { spent[part] += ThreadMs() - opened; }));
    }
    void Reset() { std::fill(std::begin(spent), std::end(spent), 0.0); }
};

// The game scene with every engine module a run has, as the game's main wires it.
struct GameRun {
    bench::GameContent content;
    PrefStore* previousStore = PrefStore::Current();
    MemoryPrefStore prefs;
    App app{[] {
        AppOptions o;
        o.headless = true;
        o.seed = 11;
        o.seedGiven = true;
        o.frameDelta = 1.0f / 60.0f;
        return o;
    }()};
    PhaseClock clock;
    bool opened = (clock.Open(app), true);
    InputModule input{app};
    UiModule ui{app};
    TweenManager tweens{app};
    AnimationSystem animation{app};
    VirtualCameraSystem cameras{app};
    PhysicsWorld physics;
    FrameCollector collector;
    Subscription render = app.OnPhase(FramePhase::Render, [this] {
        collector.Collect(Camera::Main(), 1280, 720, &UiDrawList::Current());
    });
    Scene& scene = app.GetScene();

    GameRun() {
        PrefStore::SetCurrent(&prefs);
        physics.Install(app);
        clock.Close(app);
        if (auto* settings = content.assets.Find<PhysicsSettings>(PhysicsSettings::kId)) settings->ApplyTo(physics);
    }
    ~GameRun() {
        Ostrel::Bootstrap::itemsToInject.clear();
        PrefStore::SetCurrent(previousStore);
    }
    Node* Player() const {
        auto* loader = scene.FindFirst<Ostrel::PlayerLoadingSystem>();
        return loader ? loader->GetPlayer() : nullptr;
    }
    bool InGameplay() const {
        return Ostrel::Bootstrap::currentState && Ostrel::Bootstrap::GetCurrentGamestate() == Ostrel::EGamestate::Gameplay;
    }
    // Frames until the player stands in gameplay (at most `limit`); false if never.
    bool StepUntilPlaying(Node* before, int limit) {
        for (int i = 0; i < limit; ++i) {
            app.Frame(app.Options().frameDelta);
            Node* player = Player();
            if (player && player != before && InGameplay()) return true;
        }
        return false;
    }
};

void BM_CrowdFrame(benchmark::State& st) {
    const int count = int(st.range(0));
    GameRun run;
    if (!run.content.loaded) return st.SkipWithError("the game content did not load");
    run.prefs.SetString("saveKey", kRecord);
    run.scene.Build(0);
    if (!run.StepUntilPlaying(nullptr, 10)) return st.SkipWithError("the game scene never reached gameplay");

    // One creature per 25 square metres around the player: each meets a few in its sight.
    const float half = 2.5f * std::sqrt(float(count));
    const glm::vec3 centre = run.Player()->Position();
    Random::Seed(5);
    for (int i = 0; i < count; ++i) {
        const std::string id(Ostrel::CreatureDemo::kForms[size_t(i) % Ostrel::CreatureDemo::kForms.size()]);
        const auto* form = run.content.assets.Find<Template>(id);
        if (!form) return st.SkipWithError(("no creature template " + id).c_str());
        glm::vec3 at = centre + glm::vec3(Random::Range(-half, half), 0.0f, Random::Range(-half, half));
        form->Instantiate(run.scene, nullptr, at, glm::angleAxis(Random::Range(0.0f, 6.2832f), glm::vec3(0, 1, 0)));
    }
    // Long enough for every start step, pool and buffer to settle.
    for (int i = 0; i < 60; ++i) run.app.Frame(run.app.Options().frameDelta);

    // OSTREL_BENCH_FRAMES sets the timed frames, so a profile of a long run
    // shows the steady frame rather than the setup.
    const char* asked = std::getenv("OSTREL_BENCH_FRAMES");
    const int frames = asked && std::atoi(asked) > 0 ? std::atoi(asked)
                                                     : (count >= 10000 ? 30 : (count >= 3000 ? 60 : 120));
    run.clock.Reset();
    const long allocationsBefore = AllAllocationCount();
    double total = 0.0;
    // Frames that attach no component, after one that attached none (whose
    // start steps they would run), build nothing: what they allocate is a
    // steady cost rather than a creature or overlay being made.
    long quietAllocations = 0;
    uint64_t attached = Node::AttachCount();
    bool builtBefore = true;
    {
        bench::AllocationTrace trace;
        for (auto _ : st) {
            for (int i = 0; i < frames; ++i) {
                const long allocationsAt = AllAllocationCount();
                const double t0 = ThreadMs();
                run.app.Frame(run.app.Options().frameDelta);
                total += ThreadMs() - t0;
                const bool built = Node::AttachCount() != std::exchange(attached, Node::AttachCount());
                if (!built && !builtBefore) quietAllocations += AllAllocationCount() - allocationsAt;
                builtBefore = built;
            }
        }
    }
    const double allocations = double(AllAllocationCount() - allocationsBefore) / frames;

    bench::CrowdKernel kernel(count, half, 6.0f, 5);
    long overlaps = 0;
    for (int i = 0; i < 10; ++i) overlaps += kernel.Frame(1.0f / 60.0f);
    const double k0 = ThreadMs();
    for (int i = 0; i < frames; ++i) overlaps += kernel.Frame(1.0f / 60.0f);
    const double kernelMs = (ThreadMs() - k0) / frames;
    benchmark::DoNotOptimize(overlaps);

    const double gameMs = total / frames;
    const double* part = run.clock.spent;
    double engineParts = 0.0;
    for (double p : run.clock.spent) engineParts += p;
    st.counters["game_ms"] = gameMs;
    st.counters["kernel_ms"] = kernelMs;
    st.counters["ratio"] = gameMs / kernelMs;
    st.counters["ns_per_creature"] = gameMs * 1e6 / count;
    st.counters["allocs_per_frame"] = allocations;
    st.counters["quiet_allocs"] = double(quietAllocations) / frames;
    st.counters["logic_ms"] = (total - engineParts) / frames;
    st.counters["physics_ms"] = part[kPhysics] / frames;
    st.counters["anim_ms"] = part[kAnimation] / frames;
    st.counters["ui_ms"] = part[kUi] / frames;
    st.counters["render_ms"] = part[kRender] / frames;
    st.counters["meshes_drawn"] = double(run.collector.Frame().Instances());
    st.counters["meshes_culled"] = double(run.collector.CulledCount());
    long alive = 0;
    for (auto* brain : run.scene.FindAll<Ostrel::BrainComponent>()) alive += brain->IsActiveAndEnabled();
    st.counters["alive"] = double(alive);
    st.counters["colliders"] = double(run.physics.ColliderCount());
    st.counters["contacts"] = double(run.physics.ContactCount());
    st.counters["nodes"] = double(run.scene.NodeCount());
}
BENCHMARK(BM_CrowdFrame)->Arg(300)->Arg(1000)->Arg(3000)->Arg(10000)->Iterations(1)->Unit(benchmark::kMillisecond);

// Content load to the first gameplay frame, and the retry path (the defeat
// screen's retry: the cover fades in, a fresh scene starts on the same
// stage) to the next gameplay frame, in processor milliseconds.
void BM_CrowdLoad(benchmark::State& st) {
    double load = 0.0, retry = 0.0;
    for (auto _ : st) {
        const double t0 = ThreadMs();
        GameRun run;
        run.prefs.SetString("saveKey", kRecord);
        run.scene.Build(0);
        if (!run.content.loaded || !run.StepUntilPlaying(nullptr, 10))
            return st.SkipWithError("the game scene never reached gameplay");
        const double t1 = ThreadMs();
        if (!Ostrel::ResetSystem::i) return st.SkipWithError("the game scene has no reset system");
        Ostrel::ResetSystem::i->RetryLevel();
        if (!run.StepUntilPlaying(run.Player(), 600)) return st.SkipWithError("the retry never reached gameplay");
        load += t1 - t0;
        retry += ThreadMs() - t1;
    }
    st.counters["load_ms"] = load / double(st.iterations());
    st.counters["retry_ms"] = retry / double(st.iterations());
}
BENCHMARK(BM_CrowdLoad)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace
