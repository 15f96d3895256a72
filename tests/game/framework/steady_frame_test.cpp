/*
 * Checks that a running state with one substate before it and one after it does no heap allocation
 * per frame once it has settled. Four small systems are spread over the three setups, and the
 * allocation count is compared across ten frames.
 */
#include <gtest/gtest.h>

#include "FrameworkScene.h"
#include "support/AllocationCounter.h"

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

// Takes part in both update lists, and its counter is a plain int, so ticking allocates nothing
// itself.
struct Ticker : GameSystem, IUpdating, IFixedUpdating {
    std::string label;
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void OnFixedUpdate() override {}
};
// Each number makes a distinct class, so no two systems share a type.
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

    long before = AllocationCount();
    host.Step(10);
    EXPECT_EQ(AllocationCount() - before, 0);
    // 3 warm-up frames plus 10 measured ones, which also proves that the systems really ran while
    // allocations were counted.
    EXPECT_EQ(first->updates, 13);  // every frame but the activating one
}
