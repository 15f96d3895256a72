/*
 * Checks what a mouth does with a contact: bite, swallow, or refuse it. The tests hand the
 * victim's collider straight to TriggerFunction instead of waiting for an overlap, and step the
 * host only to let cooldowns, the swallow or the push run. A swallow shows at once, as the victim
 * moves under the eater's model within the call, while the points arrive some frames later. Loops
 * over cases destroy their creatures at the end of each round, so every round starts with a fresh
 * mouth and no running cooldown.
 */
#include <gtest/gtest.h>

#include "LivingFixture.h"
#include "engine/core/Time.h"

using namespace Ostrel;
using living_test::Creature;
using living_test::Food;
using living_test::LivingTest;

namespace {

// One victim offered to a mouth again and again, past every cooldown.
struct MealCase {
    const char* name;
    int victimHealth;  // 0: plain food without health
    bool usingDeathAnim;
    bool eaterIsPlayer;
    int swallowedOnContact;  // 0: never swallowed
    int healthLeft;          // after five accepted contacts
};
// GoogleTest finds this overload by the argument's namespace and prints the case's name instead of
// its raw bytes.
void PrintTo(const MealCase& c, std::ostream* os) { *os << c.name; }

// LivingTest is already a test fixture, so only the parameter interface is mixed in; TestWithParam
// would bring a second Test base.
class MouthMeals : public LivingTest, public ::testing::WithParamInterface<MealCase> {};

TEST_P(MouthMeals, BitesUntilOnePointIsLeftThenSwallows) {
    const MealCase& c = GetParam();
    Creature eater = c.eaterIsPlayer ? MakePlayer("eater", 2) : Make("eater", 2);
    MouthTrigger* mouth = AddMouth(eater);
    engine::Node* victimRoot;
    engine::Collider* victimBox;
    if (c.victimHealth > 0) {
        Creature v = Make("victim", 1, 1, false, c.victimHealth);
        v.foodPart->usingDeathAnim = c.usingDeathAnim;
        v.root->SetPosition({20, 0, 0});
        victimRoot = v.root;
        victimBox = Body(v);
    } else {
        Food f = MakeFood("berry");
        f.root->SetPosition({20, 0, 0});
        victimRoot = f.root;
        victimBox = f.box;
    }
    host.Step();
    int swallowedOn = 0;
    // Stops at the first swallow, so swallowedOn keeps the contact that did it and stays 0 if five
    // contacts were not enough. With three points of health, the first two contacts bite and the
    // third takes the last point and swallows.
    for (int contact = 1; contact <= 5 && swallowedOn == 0; ++contact) {
        mouth->TriggerFunction(*victimBox);
        if (victimRoot->Parent() == eater.model) swallowedOn = contact;
        host.Step(80);  // past the 1.2 s of a computer creature's bite
    }
    EXPECT_EQ(swallowedOn, c.swallowedOnContact);
    // Plain food has no health component, so its healthLeft is not compared.
    if (auto* health = victimBox->GetNode()->GetComponent<HealthComponent>()) {
        EXPECT_EQ(health->GetHealthAmount(), c.healthLeft);
    }
}

// The death-animated victim has two points but gets all five contacts, so its 0 also shows that
// health does not fall below zero.
INSTANTIATE_TEST_SUITE_P(
    Cases, MouthMeals,
    ::testing::Values(
        //       name                         health deathAnim player swallowedOn left
        MealCase{"PlainFoodAtOnce", 0, false, false, 1, 0},
        MealCase{"OneHealthAtOnce", 1, false, true, 1, 0},
        MealCase{"ThreeHealthOnTheThird", 3, false, true, 3, 0},
        MealCase{"ThreeHealthByAComputerEater", 3, false, false, 3, 0},
        MealCase{"DeathAnimatedIsNeverSwallowed", 2, true, true, 0, 0}));

TEST_F(LivingTest, ContactsWithinTheBiteCooldownAreIgnored) {
    struct Case {
        bool player;
        int framesAfterBite;
        bool bitesAgain;
    };
    // At 60 frames a second, 20 and 30 frames are 0.33 and 0.5 s, either side of the player's 0.4;
    // 60 and 80 are 1.0 and 1.33 s, either side of the 1.2 for others.
    const Case cases[] = {{true, 20, false}, {true, 30, true}, {false, 60, false}, {false, 80, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.player ? "player" : "computer") << " after " << c.framesAfterBite);
        Creature eater = c.player ? MakePlayer("eater") : Make("eater", 2);
        MouthTrigger* mouth = AddMouth(eater);
        // Five points keep the victim well away from being swallowed, so two bites show plainly as
        // 3.
        Creature victim = Make("victim", 1, 1, false, 5);
        victim.root->SetPosition({20, 0, 0});
        host.Step();
        mouth->TriggerFunction(*Body(victim));
        ASSERT_EQ(victim.health->GetHealthAmount(), 4);
        host.Step(c.framesAfterBite);  // 0.4 s for the player, 1.2 s for others
        mouth->TriggerFunction(*Body(victim));
        EXPECT_EQ(victim.health->GetHealthAmount(), c.bitesAgain ? 3 : 4);
        scene.DestroyImmediate(eater.root);
        scene.DestroyImmediate(victim.root);
    }
}

TEST_F(LivingTest, AMealAddsItsValueTimesTheEatersModifierOnceTheSwallowEnds) {
    struct Case {
        float value, modifier, points;
    };
    // The second row is not the plain product: 0.5 x 2 would be 1, yet 2 points are expected, as
    // if the value counted as 1.
    const Case cases[] = {{3.0f, 2.0f, 6.0f}, {0.5f, 2.0f, 2.0f}, {1.0f, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " x " << c.modifier);
        Creature eater = MakePlayer("eater");
        eater.brain->pointsModifier = c.modifier;
        EvolutionComponent* evolution = AddEvolution(eater);
        MouthTrigger* mouth = AddMouth(eater);
        Food berry = MakeFood("berry", c.value);
        berry.root->SetPosition({20, 0, 0});
        host.Step();
        // Pulled in with its world size kept, then shrunk to 0.15 of that.
        float inMouth = berry.root->LossyScale().x / eater.model->LossyScale().x;
        mouth->TriggerFunction(*berry.box);
        // The tag changes within the call, before any frame has run.
        EXPECT_EQ(berry.node->Tag(), "Untagged");
        host.Step(12);  // 0.2 s: still on its way in
        EXPECT_TRUE(berry.root->ActiveSelf());
        EXPECT_EQ(evolution->GetPoints(), 0.0f);
        // Eighteen frames in all, 0.3 s: the berry is switched off and the points are in, so the
        // swallow ends between 0.2 and 0.3 s after the contact.
        host.Step(6);
        EXPECT_FALSE(berry.root->ActiveSelf());
        EXPECT_EQ(evolution->GetPoints(), c.points);
        EXPECT_NEAR(berry.root->LocalScale().x, 0.15f * inMouth, 1e-4f);
        // Even a 2 s cooldown counted from the contact has 1.7 s left after these 18 frames, so
        // 1.5 holds for the shortest one.
        EXPECT_GT(eater.brain->brainCooldown, engine::Time::GameTime() + 1.5);  // 2 to 3 s from the swallow
        // The berry hangs under the eater's model and is destroyed with it.
        scene.DestroyImmediate(eater.root);
    }
}

TEST_F(LivingTest, ARefusedContactChangesNothing) {
    Creature eater = Make("eater", 1);
    MouthTrigger* mouth = AddMouth(eater);
    Creature bigger = Make("bigger", 3);  // a higher stage is never food
    bigger.root->SetPosition({20, 0, 0});
    Food stone = MakeFood("stone", 1.0f, "Stone");  // a tag the eater does not eat
    stone.root->SetPosition({-20, 0, 0});
    host.Step();
    mouth->TriggerFunction(*Body(bigger));
    mouth->TriggerFunction(*stone.box);
    // Both contacts fall in the same frame, so a cooldown started by the first could hide how the
    // second is judged. A value still at zero rules that out and shows that a refusal does not use
    // up a bite.
    EXPECT_EQ(mouth->mouthCooldown, 0.0);
    EXPECT_EQ(bigger.health->GetHealthAmount(), 3);
    EXPECT_EQ(stone.root->Parent(), nullptr);
    EXPECT_EQ(stone.node->Tag(), "Stone");
    EXPECT_EQ(eater.brain->brainCooldown, 0.0);
}

TEST_F(LivingTest, TwoMouthsOnOneVictimInOneFrameCountItOnce) {
    Creature a = MakePlayer("a");
    Creature b = Make("b", 2);
    EvolutionComponent* ea = AddEvolution(a);
    EvolutionComponent* eb = AddEvolution(b);
    MouthTrigger* ma = AddMouth(a);
    MouthTrigger* mb = AddMouth(b);
    b.root->SetPosition({-20, 0, 0});
    Food berry = MakeFood("berry", 4.0f);
    berry.root->SetPosition({20, 0, 0});
    host.Step();
    // No frame runs between the two calls, so the second mouth has to notice the first one's claim
    // from what that call changed directly.
    ma->TriggerFunction(*berry.box);
    mb->TriggerFunction(*berry.box);
    // Points are added only when the swallow ends, so it has to finish before they are read.
    FinishMeal();
    EXPECT_EQ(berry.root->Parent(), a.model);
    EXPECT_EQ(ea->GetPoints() + eb->GetPoints(), 4.0f);
}

TEST_F(LivingTest, AContactBeforeTheMouthsFirstFrameFindsItsLinks) {
    Creature eater = Make("eater", 2);
    Food berry = MakeFood("berry");
    berry.root->SetPosition({20, 0, 0});
    host.Step();
    // Added after the step on purpose: a frame between this line and the contact would start the
    // mouth and the test would no longer cover the early case.
    MouthTrigger* mouth = AddMouth(eater);  // not started yet
    mouth->TriggerFunction(*berry.box);
    EXPECT_EQ(berry.root->Parent(), eater.model);
}

TEST_F(LivingTest, ThePlayerSwallowedEndsTheRunAndDropsItsCallers) {
    Creature big = Make("big", 3);
    MouthTrigger* mouth = AddMouth(big);
    Creature player = MakePlayer("player", 1);
    // The new maximum has to be set before Setup runs; with one point, the single contact below
    // swallows the player.
    player.health->maxHealth = 1;
    player.health->Setup();
    engine::Node* callers = scene.CreateNode("Callers", player.root);
    engine::Node* caller = scene.CreateNode("Object Caller", callers);
    player.root->SetPosition({20, 0, 0});
    host.Step();
    mouth->TriggerFunction(*Body(player));
    EXPECT_EQ(player.root->Parent(), big.model);
    // The caller is back at the top of the scene, so it does not hang in the eater along with the
    // player.
    EXPECT_EQ(caller->Parent(), nullptr);
    EXPECT_FALSE(player.brain->Enabled());
}

TEST_F(LivingTest, ThePlayersBitePushesItBackHorizontally) {
    struct Case {
        glm::vec3 victimAt;
        glm::vec3 pushedTo;
    };
    // The push is 1.6 away from the victim along the full direction, with the height dropped
    // afterwards. For (3, 4, 0) the direction is (0.6, 0.8, 0), so x moves by -0.6 x 1.6 = -0.96
    // and is not stretched back to 1.6. A victim straight above gives no push.
    const Case cases[] = {{{0, 0, 5}, {0, 0, -1.6f}}, {{3, 4, 0}, {-0.96f, 0, 0}}, {{0, 5, 0}, {0, 0, 0}}};
    for (const Case& c : cases) {
        Creature eater = MakePlayer("eater");
        MouthTrigger* mouth = AddMouth(eater);
        Creature victim = Make("victim", 1, 1, false, 5);
        victim.root->SetPosition(c.victimAt);
        host.Step();
        mouth->TriggerFunction(*Body(victim));
        host.Step(11);  // 0.18 s: the push has not started
        EXPECT_EQ(eater.root->Position(), glm::vec3(0.0f));
        // By 31 frames, about 0.52 s, the push is over and the eater rests at its end point.
        host.Step(20);
        EXPECT_NEAR(glm::distance(eater.root->Position(), c.pushedTo), 0.0f, 1e-3f) << c.victimAt.x << c.victimAt.y;
        scene.DestroyImmediate(eater.root);
        scene.DestroyImmediate(victim.root);
    }
}

}  // namespace
