/*
 * Checks how a hunter's bite travels from contact to damage. TriggerFunction stands for the
 * contact and arms the attack with a victim; ProcessAttack stands for the hit frame and lands the
 * blow, called either by the running animation or directly by a test that needs an exact order.
 * The tests change the victim between these two moments (killed by another hunter, swallowed by a
 * mouth, grown, switched off) and check who gets the damage, the points and the kill.
 */
#include <gtest/gtest.h>

#include <vector>

#include "LivingFixture.h"
#include "game/creatures/UnitComponent.h"

using namespace Ostrel;
using living_test::Creature;
using living_test::Food;
using living_test::LivingTest;

namespace {

class AttackTest : public LivingTest {
protected:
    std::vector<UnitComponent*> kills;
    // Records the killer passed with each kill. Members are destroyed in reverse order, so the
    // subscription goes before the vector its callback writes to; keep it declared after kills.
    engine::Subscription killed = AttackTrigger::OnEnemyKilled.Subscribe([this](UnitComponent* u) { kills.push_back(u); });

    // A creature the attackers hunt by the tag "Meat" (no instant kill).
    Creature MakeMeat(const std::string& name, int health, glm::vec3 at) {
        Creature v = Make(name, 1, 1, false, health);
        v.food->SetTag("Meat");
        v.root->SetPosition(at);
        return v;
    }
    Creature MakeHunter(const std::string& name, bool unit = false) {
        Creature c = Make(name, 2);
        // The two tags take different paths: "Meat" is armed and struck at the hit frame, while
        // "Experience" is eaten on contact. The unit is optional because only tests that look at
        // the announced killer need one.
        c.brain->FoodTags = {"Meat", "Experience"};
        if (unit) c.root->AddComponent<UnitComponent>();
        return c;
    }
};

TEST_F(AttackTest, TheStrikeLandsAtTheHitFrameNotAtTheContact) {
    Creature hunter = MakeHunter("hunter");
    AttackTrigger* attack = AddAttack(hunter);
    Creature victim = MakeMeat("victim", 3, {20, 0, 0});
    host.Step();
    attack->TriggerFunction(*Body(victim));
    EXPECT_TRUE(attack->IsArmed());
    // Ten steps at 60 per second are 0.17 s, short of the hit frame at 0.25 s. The next ten reach
    // 0.33 s, so the single point of damage must fall between the two checks.
    host.Step(10);  // 0.17 s into the lunge
    EXPECT_EQ(victim.health->GetHealthAmount(), 3);
    host.Step(10);  // past its hit frame at 0.25 s
    EXPECT_EQ(victim.health->GetHealthAmount(), 2);
    EXPECT_FALSE(attack->IsArmed());
    EXPECT_GT(attack->mouthCooldown, 0.0);
}

TEST_F(AttackTest, WhileArmedOtherContactsAreIgnoredAndAnEmptyHitFrameDoesNothing) {
    Creature hunter = MakeHunter("hunter");
    AttackTrigger* attack = AddAttack(hunter);
    Creature first = MakeMeat("first", 3, {20, 0, 0});
    Creature second = MakeMeat("second", 3, {-20, 0, 0});
    host.Step();
    attack->TriggerFunction(*Body(first));
    attack->TriggerFunction(*Body(second));
    // The first call strikes and disarms, taking the first victim from 3 to 2. A second blow would
    // leave it at 1, and a contact that replaced the armed victim would have hurt the second one
    // instead.
    attack->ProcessAttack();
    attack->ProcessAttack();  // a second hit frame: nothing armed
    EXPECT_EQ(first.health->GetHealthAmount(), 2);
    EXPECT_EQ(second.health->GetHealthAmount(), 3);
}

TEST_F(AttackTest, ExperienceFoodIsTakenOnContactWithoutAnyAnimation) {
    Creature hunter = MakeHunter("hunter", true);
    EvolutionComponent* evolution = AddEvolution(hunter);
    AttackTrigger* attack = AddAttack(hunter);
    Food berry = MakeFood("berry", 2.0f);
    berry.root->SetPosition({20, 0, 0});
    host.Step();
    attack->TriggerFunction(*berry.box);
    // The berry hangs under the hunter's model right after the contact, with no hit frame needed.
    // Its 2 points are checked only once the meal has finished.
    EXPECT_EQ(berry.root->Parent(), hunter.model);
    FinishMeal();
    EXPECT_EQ(evolution->GetPoints(), 2.0f);
    EXPECT_TRUE(kills.empty());  // plain food has no health: no kill to announce
}

// Both hunters arm on a victim with 1 health before either strikes. The first hit frame kills it,
// moves it under that hunter's model and earns its value of 5; the second finds nothing left to
// take, so it yields no points and no kill, but still disarms its attack.
TEST_F(AttackTest, AVictimKilledTwiceInOneFrameCountsOnce) {
    Creature a = MakeHunter("a", true);
    Creature b = MakeHunter("b", true);
    b.root->SetPosition({-20, 0, 0});
    EvolutionComponent* ea = AddEvolution(a);
    EvolutionComponent* eb = AddEvolution(b);
    AttackTrigger* aa = AddAttack(a);
    AttackTrigger* ab = AddAttack(b);
    Creature victim = MakeMeat("victim", 1, {20, 0, 0});
    victim.foodPart->value = 5.0f;
    host.Step();
    aa->TriggerFunction(*Body(victim));
    ab->TriggerFunction(*Body(victim));
    aa->ProcessAttack();
    ab->ProcessAttack();
    FinishMeal();
    EXPECT_EQ(victim.root->Parent(), a.model);
    EXPECT_EQ(ea->GetPoints(), 5.0f);
    EXPECT_EQ(eb->GetPoints(), 0.0f);
    ASSERT_EQ(kills.size(), 1u);
    EXPECT_EQ(kills[0], a.root->GetComponent<UnitComponent>());
    EXPECT_FALSE(ab->IsArmed());
}

TEST_F(AttackTest, AVictimSwallowedByAMouthBeforeTheHitFrameStaysInThatMouth) {
    Creature player = MakePlayer("player");
    EvolutionComponent* playerPoints = AddEvolution(player);
    MouthTrigger* mouth = AddMouth(player);
    Creature hunter = MakeHunter("hunter", true);
    hunter.root->SetPosition({-20, 0, 0});
    EvolutionComponent* hunterPoints = AddEvolution(hunter);
    AttackTrigger* attack = AddAttack(hunter);
    Creature victim = MakeMeat("victim", 1, {20, 0, 0});
    // The player must have "Meat" in its diet for its mouth to take the same victim the hunter is
    // armed with.
    player.brain->FoodTags = {"Meat"};
    host.Step();
    attack->TriggerFunction(*Body(victim));
    // The mouth acts after the hunter has armed but before its hit frame, so the late strike must
    // neither pull the victim out of the player's model nor announce a kill.
    mouth->TriggerFunction(*Body(victim));
    attack->ProcessAttack();
    FinishMeal();
    EXPECT_EQ(victim.root->Parent(), player.model);
    EXPECT_EQ(playerPoints->GetPoints(), 1.0f);
    EXPECT_EQ(hunterPoints->GetPoints(), 0.0f);
    EXPECT_TRUE(kills.empty());
    // Freed: the next victim is accepted.
    Creature next = MakeMeat("next", 3, {0, 0, 30});
    host.Step();
    attack->TriggerFunction(*Body(next));
    EXPECT_TRUE(attack->IsArmed());
}

TEST_F(AttackTest, AVictimThatOutgrewTheHunterIsNotHurtButTheCooldownIsSet) {
    Creature hunter = MakeHunter("hunter");
    AttackTrigger* attack = AddAttack(hunter);
    Creature victim = MakeMeat("victim", 3, {20, 0, 0});
    host.Step();
    attack->TriggerFunction(*Body(victim));
    // The hunter is of stage 2 and accepted the victim at stage 1. Raising it to 4 shows that the
    // stage is compared again at the hit frame; the bite then misses, yet still costs the
    // cooldown.
    victim.foodPart->stage = 4;  // grew before the hit frame
    attack->ProcessAttack();
    EXPECT_EQ(victim.health->GetHealthAmount(), 3);
    EXPECT_GT(attack->mouthCooldown, 0.0);
}

TEST_F(AttackTest, WithoutAnAttackAnimationTheVictimStaysArmedUntilItGoes) {
    Creature hunter = MakeHunter("hunter");
    AttackTrigger* attack = AddAttack(hunter);
    std::string error;
    // A controller without clips or states has no attack animation, so no hit frame arrives. After
    // 60 steps, a full second, the victim is still armed and unhurt.
    hunter.animator->SetController(engine::ParseAnimatorController(
        R"({"parameters": [{"name": "Run", "type": "bool"}], "clips": [], "states": []})", "test/still", error));
    Creature victim = MakeMeat("victim", 3, {20, 0, 0});
    Creature other = MakeMeat("other", 3, {-20, 0, 0});
    host.Step();
    attack->TriggerFunction(*Body(victim));
    host.Step(60);
    EXPECT_FALSE(attack->hasAttackAnim);
    EXPECT_TRUE(attack->IsArmed());
    EXPECT_EQ(victim.health->GetHealthAmount(), 3);
    // An inactive victim no longer holds the attack, so the next contact can arm another one. The
    // direct ProcessAttack below proves which: the other creature drops from 3 to 2.
    victim.root->SetActive(false);  // eaten elsewhere, or unloaded
    attack->TriggerFunction(*Body(other));
    EXPECT_TRUE(attack->IsArmed());
    attack->ProcessAttack();
    EXPECT_EQ(other.health->GetHealthAmount(), 2);
}

}  // namespace
