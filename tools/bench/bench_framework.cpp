// Cost of the game states' per-frame walk: Bootstrap forwarding a frame to a
// state whose systems (over three substates) all update.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "game/framework/GameState.h"

namespace {

struct Counter : Ostrel::GameSystem, Ostrel::IUpdating {
    long ticks = 0;
    void OnUpdate() override { benchmark::DoNotOptimize(++ticks); }
};

void BM_StateRunUpdate(benchmark::State& st) {
    engine::Log::SetQuiet(true);
    engine::AppOptions options;
    options.headless = true;
    engine::App app(options);
    int perState = int(st.range(0)) / 3;
    std::vector<std::unique_ptr<Ostrel::GameState>> states;
    for (int s = 0; s < 3; ++s) {
        std::vector<Ostrel::GameSystem*> systems;
        for (int i = 0; i < perState; ++i) systems.push_back(app.GetScene().CreateNode("s")->AddComponent<Counter>());
        states.push_back(std::make_unique<Ostrel::GameState>(Ostrel::EGamestate(s + 1), false,
                                                             std::vector<Ostrel::EGamestate>{}, systems));
    }
    states[1]->ContactStates({states[0].get()}, {states[2].get()});
    states[1]->Activate();  // no routine owner: the lists are in force at once
    for (auto _ : st) states[1]->RunUpdate();
    st.SetItemsProcessed(st.iterations() * perState * 3);
}
BENCHMARK(BM_StateRunUpdate)->Arg(30)->Arg(300)->Arg(3000);

}  // namespace
