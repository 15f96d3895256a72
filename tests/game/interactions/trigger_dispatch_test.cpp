#include <gtest/gtest.h>

#include <vector>

#include "LivingFixture.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/interactions/TriggerSystem.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;
using living_test::LivingTest;

namespace {

// Counts what reaches its TriggerFunction.
struct CountingTrigger : TriggerComponent {
    int calls = 0;
    void TriggerFunction(engine::Collider&) override { ++calls; }
};

// A trigger sphere and a box that overlaps it, both on layer 0.
struct Overlap {
    CountingTrigger* trigger;
    engine::Node* other;
};
Overlap MakeOverlap(engine::Scene& scene) {
    engine::Node* t = scene.CreateNode("trigger");
    t->AddComponent<engine::SphereCollider>()->isTrigger = true;
    auto* trigger = t->AddComponent<CountingTrigger>();
    engine::Node* other = scene.CreateNode("other");
    other->AddComponent<engine::BoxCollider>();
    return {trigger, other};
}

class TriggerDispatch : public LivingTest, public ::testing::WithParamInterface<EGamestate> {};

TEST_P(TriggerDispatch, ContactsReachTheirTriggerOnlyInGameplay) {
    auto* system = scene.CreateNode("TriggerSystem")->AddComponent<TriggerSystem>();
    system->OnInit();
    SetState(GetParam());
    Overlap o = MakeOverlap(scene);
    host.Step(30);  // the entry and the first stay
    EXPECT_EQ(o.trigger->calls, GetParam() == EGamestate::Gameplay ? 2 : 0);
    // A lasting overlap resumes once back in gameplay; a lone entry would not.
    SetState(EGamestate::Gameplay);
    host.Step(70);
    EXPECT_GE(o.trigger->calls, 1);
}

INSTANTIATE_TEST_SUITE_P(States, TriggerDispatch,
                         ::testing::Values(EGamestate::Gameplay, EGamestate::Menu, EGamestate::Loading,
                                           EGamestate::Defeated, EGamestate::Completed, EGamestate::MapCutscene),
                         [](const auto& info) { return std::string(ToString(info.param)); });

TEST_F(LivingTest, ALastingOverlapIsReportedAtEntryThenOncePerSecondPerTrigger) {
    std::vector<double> reports;
    engine::Subscription s = TriggerComponent::OnEnteredTrigger.Subscribe(
        [&](TriggerComponent*, engine::Collider&) { reports.push_back(engine::Time::GameTime()); });
    MakeOverlap(scene);
    engine::Node* second = scene.CreateNode("second");  // a second collider shares the throttle
    second->AddComponent<engine::BoxCollider>();
    host.Step(60 * 3 + 30);  // 3.5 s
    // Entry of both, the first stay at once, then one a second.
    ASSERT_EQ(reports.size(), 6u);
    EXPECT_EQ(reports[0], reports[1]);
    EXPECT_NEAR(reports[3] - reports[2], 1.0, 0.03);
    EXPECT_NEAR(reports[5] - reports[4], 1.0, 0.03);
}

TEST(TriggerDispatchAcrossRestarts, OneContactIsHandedOnOnceAfterTwoRestarts) {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun run(store);
    engine::PhysicsWorld physics;
    physics.Install(run.host.app);
    run.Start();
    for (int i = 0; i < 2; ++i) {
        run.Player().IsSkippingMenu = true;  // restarts that go straight back into play, as a retry does
        run.Restart();
    }
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    Overlap o = MakeOverlap(run.scene);
    // High above the stage, where nothing else is.
    o.trigger->GetNode()->SetPosition({0, 100, 0});
    o.other->SetPosition({0, 100, 0});
    run.host.Step(10);
    // The entry and the first stay, each handed on once.
    EXPECT_EQ(o.trigger->calls, 2);
}

}  // namespace
