#include <gtest/gtest.h>

#include "ThrowFixture.h"
#include "engine/scene/Node.h"
#include "game/creatures/PoisonComponent.h"
#include "game/interactions/CatchTrigger.h"
#include "game/interactions/TriggerSystem.h"

using namespace Ostrel;
using living_test::Food;
using throw_test::Creature;

namespace {

// A catcher of stage 2 with points modifier 3: hands under its model, a
// weapon of scale 0.5 and its mouth switched off while the hands are full.
struct Catcher {
    Creature body;
    CatchTrigger* trigger = nullptr;
    engine::Node* hand = nullptr;
    engine::Node* weapon = nullptr;
    MouthTrigger* mouth = nullptr;
    EvolutionComponent* evolution = nullptr;
};

class CatchTest : public throw_test::ThrowTest {
protected:
    Catcher MakeCatcher(const std::string& name) {
        Catcher c;
        c.body = Make(name, 2);
        c.body.brain->pointsModifier = 3.0f;
        c.evolution = AddEvolution(c.body);
        c.mouth = AddMouth(c.body);
        c.hand = scene.CreateNode("Hand", c.body.model);
        c.hand->SetLocalPosition({0.3f, 0.5f, 0.2f});
        c.weapon = scene.CreateNode("Weapon", c.body.model);
        c.weapon->SetLocalScale(glm::vec3(0.5f));
        engine::Node* node = scene.CreateNode("Catcher", c.body.food);
        node->AddComponent<engine::SphereCollider>()->isTrigger = true;
        c.trigger = node->AddComponent<CatchTrigger>();
        c.trigger->handTransform = c.hand;
        c.trigger->weaponTransform = c.weapon;
        c.trigger->disabledComponents = {engine::Ref<BodyComponent>(c.mouth)};
        return c;
    }
    Food MakePrey(const std::string& name, glm::vec3 at, float value = 7.0f) {
        Food f = MakeFood(name, value);
        f.food->stage = 1;
        f.root->SetPosition(at);
        return f;
    }
};

struct PreyCase {
    const char* name;
    const char* tag;
    int stage;
    bool withHealth;
    bool caught;
};
void PrintTo(const PreyCase& c, std::ostream* os) { *os << c.name; }

class CatchPrey : public CatchTest, public ::testing::WithParamInterface<PreyCase> {};

// Only edible things without health are caught, and a catch is worth the
// catcher's points modifier, whatever the prey's value.
TEST_P(CatchPrey, TakesOnlyEdiblePreyWithoutHealth) {
    const PreyCase& c = GetParam();
    Catcher catcher = MakeCatcher("catcher");
    Food prey = MakePrey("beetle", {20, 0, 0});
    prey.node->SetTag(c.tag);
    prey.food->stage = c.stage;
    if (c.withHealth) prey.node->AddComponent<HealthComponent>()->maxHealth = 2;
    Run(1);
    catcher.trigger->TriggerFunction(*prey.box);
    EXPECT_EQ(prey.root->Parent() == catcher.hand, c.caught);
    Run(60);  // past the 0.95 s of a catch
    EXPECT_EQ(prey.root->ActiveSelf(), !c.caught);
    EXPECT_EQ(catcher.evolution->GetPoints(), c.caught ? 3.0f : 0.0f);
    EXPECT_EQ(prey.node->Tag(), c.caught ? "Untagged" : c.tag);
}

INSTANTIATE_TEST_SUITE_P(Cases, CatchPrey,
                         ::testing::Values(
                             //       name                   tag           stage health caught
                             PreyCase{"SmallerPreyOfTheDiet", "Experience", 1, false, true},
                             PreyCase{"PreyOfAHigherStage", "Experience", 3, false, false},
                             PreyCase{"PreyOutsideTheDiet", "Meat", 1, false, false},
                             PreyCase{"PreyWithHealthIsNeverCaught", "Experience", 1, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CatchTest, ACatchPutsTheWeaponAwayUntilItCompletesAndRestsASecond) {
    Catcher catcher = MakeCatcher("catcher");
    Food first = MakePrey("first", {20, 0, 0});
    Food second = MakePrey("second", {-20, 0, 0});
    Run(1);
    catcher.trigger->TriggerFunction(*first.box);
    Run(12);  // 0.2 s: grabbed, turned, the weapon away
    EXPECT_NEAR(glm::length(first.root->LocalPosition()), 0.0f, 1e-4f);
    EXPECT_NEAR(first.root->LocalEulerAngles().x, 90.0f, 0.1f);
    EXPECT_NEAR(catcher.weapon->LocalScale().x, 0.0f, 1e-5f);
    EXPECT_FALSE(catcher.mouth->Enabled());
    // Every stay within the second after a catch is ignored.
    catcher.trigger->TriggerFunction(*second.box);
    EXPECT_EQ(second.root->Parent(), nullptr);
    Run(40);  // 0.87 s: still held
    EXPECT_TRUE(first.root->ActiveSelf());
    EXPECT_EQ(catcher.evolution->GetPoints(), 0.0f);
    Run(8);  // 1.0 s: done, the weapon back and the mouth on
    EXPECT_FALSE(first.root->ActiveSelf());
    EXPECT_EQ(catcher.evolution->GetPoints(), 3.0f);
    EXPECT_TRUE(catcher.mouth->Enabled());
    Run(12);
    EXPECT_NEAR(catcher.weapon->LocalScale().x, 0.5f, 1e-5f);
    // The next catch puts it away again.
    catcher.trigger->TriggerFunction(*second.box);
    EXPECT_EQ(second.root->Parent(), catcher.hand);
    Run(12);
    EXPECT_NEAR(catcher.weapon->LocalScale().x, 0.0f, 1e-5f);
    Run(60);
    EXPECT_EQ(catcher.evolution->GetPoints(), 6.0f);
}

// Poisoned prey kills its catcher once the catch is done, after the catcher
// has gained its points; a dead catcher's parts stay off.
TEST_F(CatchTest, PoisonedPreyKillsItsCatcherAfterItsPoints) {
    for (bool poisoned : {false, true}) {
        SCOPED_TRACE(poisoned ? "poisoned" : "plain");
        Catcher catcher = MakeCatcher("catcher");
        Food prey = MakePrey("toad", {20, 0, 0});
        if (poisoned) prey.node->AddComponent<PoisonComponent>();
        Run(1);
        catcher.trigger->TriggerFunction(*prey.box);
        Run(50);
        EXPECT_FALSE(catcher.body.death->isDead);
        Run(10);
        EXPECT_EQ(catcher.evolution->GetPoints(), 3.0f);
        EXPECT_EQ(catcher.body.death->isDead, poisoned);
        scene.DestroyImmediate(catcher.body.root);
    }
}

TEST_F(CatchTest, ACatcherThatDiesWhileItsHandsAreFullKeepsItsPartsOff) {
    Catcher catcher = MakeCatcher("catcher");
    Food prey = MakePrey("beetle", {20, 0, 0});
    Run(1);
    catcher.trigger->TriggerFunction(*prey.box);
    Run(20);
    catcher.body.death->Die();
    Run(40);
    EXPECT_FALSE(prey.root->ActiveSelf());
    EXPECT_FALSE(catcher.mouth->Enabled());
}

TEST_F(CatchTest, ACatchByAThrowerAbortsItsThrow) {
    Catcher catcher = MakeCatcher("catcher");
    ThrowingComponent* throwing = AddThrower(catcher.body, 2.0f, 0.3f);
    Creature target = MakeTarget("target", {6, 0, 0});
    Food prey = MakePrey("beetle", {20, 0, 0});
    Run(1);
    throwing->Attack(target.food);
    double firstReady = throwing->nextThrow;
    Run(6);
    catcher.trigger->TriggerFunction(*prey.box);
    EXPECT_FALSE(throwing->currentTarget);
    EXPECT_NEAR(throwing->nextThrow, firstReady + 0.1, 0.02);  // two full seconds from the catch
    Run(20);
    ASSERT_EQ(LiveProjectiles(), 1u);  // the throw under way still released
}

// Counts what reaches it, as the catch would act.
struct CountingCatch : CatchTrigger {
    int calls = 0;
    void TriggerFunction(engine::Collider&) override { ++calls; }
};

// A lasting overlap reaches a catch trigger every physics step, not once a
// second as other triggers, and only in gameplay.
TEST_F(CatchTest, StaysReachTheCatchTriggerEveryStepOnlyInGameplay) {
    auto* system = scene.CreateNode("TriggerSystem")->AddComponent<TriggerSystem>();
    system->OnInit();
    for (EGamestate state : {EGamestate::Gameplay, EGamestate::Menu}) {
        SCOPED_TRACE(ToString(state));
        SetState(state);
        engine::Node* hands = scene.CreateNode("Catcher");
        hands->AddComponent<engine::SphereCollider>()->isTrigger = true;
        auto* counting = hands->AddComponent<CountingCatch>();
        engine::Node* prey = scene.CreateNode("prey");
        prey->AddComponent<engine::BoxCollider>();
        Run(30);
        if (state == EGamestate::Gameplay)
            EXPECT_GE(counting->calls, 25);
        else
            EXPECT_EQ(counting->calls, 0);
        scene.DestroyImmediate(hands);
        scene.DestroyImmediate(prey);
    }
}

}  // namespace
