/*
 * Builds creatures with the fixture and follows them through damage, healing, announcement and
 * death. Damage goes in through TakeDamage, and the results are read from the fractions raised on
 * OnHealthChanged, the isDead flag and which parts are still enabled. Every test steps the host
 * before its first damage. The loot tests then keep stepping, because the death clip, the jumps
 * and the landing all take frames to play out.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
#include "engine/animation/AnimationSystem.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/app/GameModule.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/TargetComponent.h"
#include "game/framework/PlayerData.h"
#include "game/shared/CallersComponent.h"
#include "game/shared/ResetSystem.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// One maximum and the hits dealt in order; fractions holds the value expected from OnHealthChanged
// after each hit. A negative hit heals.
struct DamageCase {
    const char* name;
    int maxHealth;
    std::vector<int> hits;
    std::vector<float> fractions;
    bool dead;
};
// GoogleTest finds this by argument-dependent lookup and prints the name where it would otherwise
// dump the bytes of the struct.
void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class Damage : public CreatureTest, public ::testing::WithParamInterface<DamageCase> {};

TEST_P(Damage, FractionsAndDeath) {
    const DamageCase& c = GetParam();
    Creature k = Make("victim", 1, 1, false, c.maxHealth);
    host.Step();
    std::vector<float> seen;
    auto listener = k.health->OnHealthChanged.Subscribe([&](float f) { seen.push_back(f); });
    for (int hit : c.hits) k.health->TakeDamage(hit, nullptr, false);
    // A fatal check, because the loop below indexes fractions by the length of seen.
    ASSERT_EQ(seen.size(), c.fractions.size());
    for (size_t i = 0; i < seen.size(); ++i) EXPECT_NEAR(seen[i], c.fractions[i], 1e-3f) << "hit " << i;
    EXPECT_EQ(k.death->isDead, c.dead);
    EXPECT_EQ(k.brain->Enabled(), !c.dead);
}

// With a maximum of 3, hits of 2 and -5 leave 1 (0.333) and then 6, which is held at 3 (1.0). A
// maximum of 0 would divide zero by zero, so 0 is expected there.
INSTANTIATE_TEST_SUITE_P(
    Cases, Damage,
    ::testing::Values(DamageCase{"ThreeHitsKillAndAFourthRaisesZeroAgain", 3, {1, 1, 1, 1}, {0.667f, 0.333f, 0, 0}, true},
                      DamageCase{"OverkillClampsToZero", 3, {10}, {0}, true},
                      DamageCase{"NegativeDamageHealsUpToTheMaximum", 3, {2, -5}, {0.333f, 1}, false},
                      DamageCase{"ZeroMaximumGivesZeroNotNaN", 0, {1}, {0}, true}));

TEST_F(CreatureTest, HealingNeedsThePlayerOrForce) {
    Creature k = Make("npc", 1, 1, false, 3);
    host.Step();
    k.health->TakeDamage(2, nullptr, false);
    // One of three points is left, and this unforced heal of a computer creature is refused.
    // HasHealth is false at 1 and true at 2, so it does not mean the same as being alive.
    k.health->AddHealth(1, false);
    EXPECT_EQ(k.health->GetHealthAmount(), 1);
    EXPECT_FALSE(k.health->HasHealth());
    k.health->AddHealth(1, true);
    EXPECT_EQ(k.health->GetHealthAmount(), 2);
    EXPECT_TRUE(k.health->HasHealth());
}

TEST_F(CreatureTest, HealthIsAnnouncedShortlyAfterCreationAndWithdrawnWhenDisabled) {
    std::vector<std::pair<HealthComponent*, bool>> added;
    std::vector<HealthComponent*> removed;
    // Both events are static and hear every creature in the scene, so the exact counts below rely
    // on there being just one.
    auto a = HealthComponent::OnHealthAdded.Subscribe([&](HealthComponent* h, bool p) { added.emplace_back(h, p); });
    auto r = HealthComponent::OnHealthRemoved.Subscribe([&](HealthComponent* h) { removed.push_back(h); });
    Creature k = Make("npc");
    EXPECT_TRUE(added.empty());
    host.Step(3);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].first, k.health);
    EXPECT_FALSE(added[0].second);
    k.health->TakeDamage(5, nullptr, false);  // death disables the health
    EXPECT_EQ(removed, std::vector<HealthComponent*>{k.health});
}

// Death with four loot pieces: one "Death", the body tilted and switched off,
// pieces evenly spaced on a circle, edible only once landed.
class LootTest : public CreatureTest {
protected:
    engine::AnimationSystem animation{host.app};
    Creature k = Make("boar", 1, 1, false, 1);
    // Initialised from k.food, so it has to stay declared after k.
    engine::Node* loot = scene.CreateNode("Loot", k.food);
    std::vector<FoodComponent*> pieces;

    // Each piece is a switched-off node with its food, also disabled, on a child. The list keeps
    // the food, and the test reaches the piece through its parent.
    void AddPieces(int count) {
        for (int i = 0; i < count; ++i) {
            engine::Node* piece = scene.CreateNode("piece", loot);
            piece->SetLocalScale(glm::vec3(0.5f));
            piece->SetActive(false);
            engine::Node* edible = scene.CreateNode("berry", piece);
            auto* food = edible->AddComponent<FoodComponent>();
            food->SetEnabled(false);
            pieces.push_back(food);
        }
    }
};

TEST_F(LootTest, PiecesScatterEvenlyAndTurnEdibleOnLanding) {
    AddPieces(4);
    k.root->AddComponent<engine::BoxCollider>();
    auto* target = k.food->AddComponent<TargetComponent>();
    k.death->hasLoot = true;
    k.death->deathAnimation = "Death";
    host.Step();
    // The maximum is 1, so this single hit kills.
    k.health->TakeDamage(1, nullptr, false);
    k.death->Die();  // a swallow reaching the dead creature again
    EXPECT_FALSE(k.brain->Enabled());
    EXPECT_FALSE(k.root->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_FALSE(k.health->Enabled());
    EXPECT_FALSE(target->Enabled());
    // The remainder brings an angle reported as 357 back to -3.
    EXPECT_NEAR(std::remainder(k.root->LocalEulerAngles().x, 360.0f), -3.0f, 1e-3f);
    host.Step();
    EXPECT_EQ(k.animator->CurrentStateName(), "Death");
    host.Step(30);  // the 0.5 s death clip has played: the body goes, the loot flies
    EXPECT_FALSE(k.root->ActiveSelf());
    // The loot has left the body, which is what lets the pieces stay active once the root is
    // switched off.
    EXPECT_EQ(loot->Parent(), nullptr);
    for (FoodComponent* food : pieces) EXPECT_FALSE(food->Enabled());
    host.Step(90);  // every jump (at most 1.3 s) has landed
    std::vector<float> angles;
    for (FoodComponent* food : pieces) {
        EXPECT_TRUE(food->Enabled());
        engine::Node* piece = food->GetNode()->Parent();
        EXPECT_TRUE(piece->ActiveInHierarchy());
        glm::vec3 at = piece->LocalPosition();
        EXPECT_NEAR(glm::length(glm::vec2(at.x, at.z)), 1.0f, 1e-3f);
        EXPECT_NEAR(piece->LocalScale().x, 0.5f, 1e-4f);
        // Radians to degrees, measured from +z towards +x.
        angles.push_back(std::atan2(at.x, at.z) * 57.29578f);
    }
    // Four pieces share 360 degrees, 90 apart. The remainder covers the wrap: from 170 to -100 is
    // -270, which becomes 90.
    for (size_t i = 1; i < angles.size(); ++i)
        EXPECT_NEAR(std::remainder(angles[i] - angles[i - 1], 360.0f), 90.0f, 1e-2f);
}

// hasLoot is set but AddPieces is never called, so the empty loot node must stay under the food.
TEST_F(LootTest, LootSwitchedOnWithoutPiecesDropsNothing) {
    k.death->hasLoot = true;
    host.Step();
    k.health->TakeDamage(1, nullptr, false);
    host.Step(10);
    EXPECT_TRUE(k.death->isDead);
    EXPECT_EQ(loot->Parent(), k.food);
}

// The player's death: the death reset once however many paths reach it, and
// the callers stay behind in the world.
TEST_F(CreatureTest, PlayerDeathResetsTheRunOnce) {
    RegisterGame();  // injection knows the registered classes
    PlayerData record;
    engine::Node* shared = scene.CreateNode("ResetSystem");
    auto* reset = shared->AddComponent<ResetSystem>();
    engine::Reflected* inject[] = {&record};
    ASSERT_EQ(engine::ComponentRegistry::Inject(*reset, inject), 1);
    int defeated = 0;
    auto stateListener = Bootstrap::OnStateChangedEvent.Subscribe([&](EGamestate s) {
        if (s == EGamestate::Defeated) ++defeated;
        SetState(s);
    });
    Creature p = Make("player", 1, 1, false, 2);
    p.root->AddComponent<PlayerComponent>();
    engine::Node* callers = scene.CreateNode("Callers", p.root);
    callers->AddComponent<CallersComponent>();
    p.health->Setup();  // the player loader re-runs the set-up once the marker is on
    host.Step();
    // Capturing starts just before the damage, so the counts below cover only what dying logs.
    engine::LogCapture log;
    p.health->TakeDamage(5, nullptr, false);
    // The overkill above has already killed the player; this second path must not raise Defeated
    // or log again.
    p.death->Die();
    EXPECT_EQ(defeated, 1);
    EXPECT_EQ(log.Count("Dying as player!"), 1);
    EXPECT_EQ(log.Count("Found callers!"), 1);
    EXPECT_EQ(callers->Parent(), nullptr);
}

}  // namespace
