#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "FrameworkScene.h"

// Counts allocations in this test binary, so a steady frame of the states
// can be shown to allocate nothing.
namespace {
std::atomic<long> allocations{0};
}
void* operator new(std::size_t size) {
    ++allocations;
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

struct Ticker : GameSystem, IUpdating, IFixedUpdating {
    std::string label;
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override {}
};
template <int N>
struct TickerN : Ticker {};

struct SteadyStates : ::testing::Test, FrameworkScene {};

}  // namespace

TEST_F(SteadyStates, AFrameOfAStateWithSubstatesAllocatesNothing) {
    GameStateSetuper* play = AddSetup(EGamestate::Gameplay, {});
    play->useAdditionalStates = true;
    play->additionalStatesInTheBegining = {EGamestate::Shared};
    play->additionalStatesInTheEnd = {EGamestate::HealthBars};
    auto* first = AddSystem<TickerN<1>>(play, "a");
    AddSystem<TickerN<2>>(play, "b");
    AddSystem<TickerN<3>>(AddSetup(EGamestate::Shared, {}), "shared");
    AddSystem<TickerN<4>>(AddSetup(EGamestate::HealthBars, {}), "bars");
    installer->firstGameState = EGamestate::Gameplay;
    Start();
    host.Step(3);  // warm up: the activation's routine is done, lists are restored

    long before = allocations.load();
    host.Step(10);
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_EQ(first->updates, 13);  // every frame but the activating one
}
