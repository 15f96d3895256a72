// Start-up of the game scene from content: the layout check the game runs
// before its first frame, and building the scene plus its first frame (every
// creation and start step, injection, the menu's activation).
#include <benchmark/benchmark.h>

#include "GameContent.h"

#include "engine/app/App.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/app/GameModule.h"
#include "game/app/GameScene.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/LayoutCheck.h"

namespace {

using bench::GameContent;

void BM_GameSceneLayoutCheck(benchmark::State& st) {
    GameContent content;
    const engine::Template* layout = content.assets.Find<engine::Template>(Ostrel::kGameSceneLayout);
    if (!content.loaded || !layout) {
        st.SkipWithError("the game content did not load, or has no game scene layout");
        return;
    }
    for (auto _ : st) benchmark::DoNotOptimize(Ostrel::FindLayoutProblems(*layout));
}
BENCHMARK(BM_GameSceneLayoutCheck)->Unit(benchmark::kMicrosecond);

void BM_GameSceneStart(benchmark::State& st) {
    GameContent content;
    if (!content.loaded) {
        st.SkipWithError("the game content did not load");
        return;
    }
    engine::MemoryPrefStore prefs;
    engine::PrefStore::SetCurrent(&prefs);
    engine::AppOptions options;
    options.headless = true;
    for (auto _ : st) {
        engine::App app(options);
        app.GetScene().Build(0);
        app.Frame(options.frameDelta);
        // The injection list grows by one load's records per start, as across reloads.
        st.PauseTiming();
        Ostrel::Bootstrap::itemsToInject.clear();
        st.ResumeTiming();
    }
    engine::PrefStore::SetCurrent(nullptr);
}
BENCHMARK(BM_GameSceneStart)->Unit(benchmark::kMicrosecond);

}  // namespace
