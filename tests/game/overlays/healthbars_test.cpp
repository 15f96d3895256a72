/*
 * Tests the life of a creature's health bar: when it is made, shown, coloured, scaled, hidden and
 * destroyed. Most tests make a creature, step past its announcement so that the system builds the
 * bar, then change the health and watch the bar's node and fill. Others call AddHealthbar
 * directly, which lets them choose the owner flag and skip the wait. Step counts matter, because
 * the fill eases over 0.3 s and the bar is hidden only once a rise has finished.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "OverlayFixture.h"
#include "game/data/ScriptableStage.h"

using namespace Ostrel;
using overlay_test::Creature;
using overlay_test::OverlayTest;

namespace {

TEST_F(OverlayTest, ABarShowsOnFirstDamageEasesWithOvershootAndHidesBackAtFullHealth) {
    Creature c = Make("wolf");
    Announce();
    HealthbarComponent* bar = bars->GetHealthbar(c.health);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->GetNode()->Parent(), screen->GetHealthbarsTransform());
    EXPECT_FALSE(bar->GetNode()->ActiveSelf()) << "full health shows no bar";

    c.health->TakeDamage(1, nullptr, false);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf());
    float lowest = 1.0f;
    for (int frame = 0; frame < 18; ++frame) {  // the 0.3 s of the ease
        host.Step();
        lowest = std::min(lowest, FillOf(bar)->FillAmount());
    }
    EXPECT_NEAR(FillOf(bar)->FillAmount(), 2.0f / 3.0f, 1e-3f);
    // With 1 of 3 health lost the target share is 2 / 3, about 0.667, so the fill must have dipped
    // below about 0.657 on its way.
    EXPECT_LT(lowest, 2.0f / 3.0f - 0.01f) << "the in-out-back ease overshoots the new share";
    StepSeconds(0.5f);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf()) << "a damaged creature keeps its bar";

    c.health->AddHealth(1, true);
    // The first heal already brings 2 of 3 back to 3, so this one asks for more than the maximum;
    // the fill must still end at 1.
    c.health->AddHealth(1, true);
    StepSeconds(0.2f);
    EXPECT_TRUE(bar->GetNode()->ActiveSelf()) << "shown while the fill rises";
    // The 0.2 s before and these 0.15 s make 12 + 9 = 21 frames, just past the 18 of the ease.
    StepSeconds(0.15f);
    EXPECT_FLOAT_EQ(FillOf(bar)->FillAmount(), 1.0f);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf()) << "hidden once the fill is back to full";
}

TEST_F(OverlayTest, AHealBackToFullDuringTheFallsFirstSwingStillEndsFullAndHidden) {
    Creature c = Make("wolf");
    Announce();
    HealthbarComponent* bar = bars->GetHealthbar(c.health);
    c.health->TakeDamage(1, nullptr, false);
    host.Step(2);  // the ease first swings up: the fill still reads 1
    ASSERT_FLOAT_EQ(FillOf(bar)->FillAmount(), 1.0f);
    // The fill already equals the healed share here while the fall is still running, so the heal
    // has to replace that ease rather than conclude from the fill that nothing is left to do.
    c.health->AddHealth(1, true);
    StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(FillOf(bar)->FillAmount(), 1.0f);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
}

struct ColourCase {
    const char* name;
    EEvolutionType playerDiet;
    bool hasPlayer;
    EEvolutionType creatureDiet;
    bool creatureHasBrain;
    bool playerOwned;
    bool ally;
};
// Found by googletest through the type's namespace, so a failing case is printed by name instead
// of as raw bytes.
void PrintTo(const ColourCase& c, std::ostream* os) { *os << c.name; }

class BarColour : public OverlayTest, public ::testing::WithParamInterface<ColourCase> {};

TEST_P(BarColour, FollowsTheSide) {
    const ColourCase& c = GetParam();
    bars->allyColor = {0.0f, 1.0f, 0.0f, 1.0f};
    bars->enemyColor = {1.0f, 0.0f, 0.0f, 1.0f};
    if (c.hasPlayer) {
        Creature me = Make("me", glm::vec3(3.0f, 0.0f, 0.0f), c.playerDiet);
        game.PlayerTransform = me.root;
    }
    // Called by hand once the colours and the player's transform are set, since the fixture
    // stepped the systems before either was.
    bars->OnInit();
    Creature other = Make("other", glm::vec3(0.0f), c.creatureDiet, 3, c.creatureHasBrain);
    bars->AddHealthbar(other.health, c.playerOwned);
    HealthbarComponent* bar = bars->GetHealthbar(other.health);
    ASSERT_NE(bar, nullptr);
    glm::vec4 tint = bar->GetNode()->GetChild(0)->GetComponent<engine::Image>()->Color();
    EXPECT_EQ(tint, c.ally ? bars->allyColor : bars->enemyColor);
}

// Ownership wins over diet in the first case, where the diets differ. Otherwise a bar gets the
// ally colour only when both diets are known and equal: without a brain on the creature, or
// without a player, it gets the enemy colour even though the diets given here match.
INSTANTIATE_TEST_SUITE_P(
    Sides, BarColour,
    ::testing::Values(
        ColourCase{"ThePlayersOwn", EEvolutionType::Herbivorous, true, EEvolutionType::Carnivorous, true, true, true},
        ColourCase{"SameDietNotHired", EEvolutionType::Carnivorous, true, EEvolutionType::Carnivorous, true, false, true},
        ColourCase{"OtherDiet", EEvolutionType::Herbivorous, true, EEvolutionType::Carnivorous, true, false, false},
        ColourCase{"NoBrainAboveTheHealth", EEvolutionType::Carnivorous, true, EEvolutionType::Carnivorous, false,
                   false, false},
        ColourCase{"NoPlayerYet", EEvolutionType::Carnivorous, false, EEvolutionType::Carnivorous, true, false, false}));

TEST_F(OverlayTest, BarsMadeOnASmallStageAreDrawnAtFourFifths) {
    ScriptableStage small, large;
    bars->smallStages = {&small};
    bars->OnDisable();
    bars->OnEnable();  // the set of small stages is taken when the system is enabled
    player.CurrentStage = &large;
    Creature a = Make("a");
    Announce();
    player.CurrentStage = &small;
    Creature b = Make("b");
    Announce();
    // The scale is settled when the bar is made: this one keeps full size although the current
    // stage is small by now.
    EXPECT_EQ(bars->GetHealthbar(a.health)->GetNode()->LocalScale(), glm::vec3(1.0f));
    EXPECT_EQ(bars->GetHealthbar(b.health)->GetNode()->LocalScale(), glm::vec3(0.8f));
}

TEST_F(OverlayTest, ThePlayersHealthTakesItsMaximumFromTheRunRecord) {
    Creature c = Make("me", glm::vec3(0.0f), EEvolutionType::Omnivore, 5);
    c.health->player = true;
    // Different from the old maximum of 5 and the new one of 12, so a refill to either would be
    // noticed.
    c.health->health = 4;
    game.playerHealth = 12;
    bars->AddHealthbar(c.health, true);
    EXPECT_EQ(c.health->MaxHealth(), 12);
    EXPECT_EQ(c.health->GetHealthAmount(), 4) << "the health itself is left alone";

    Creature early = Make("early", glm::vec3(0.0f), EEvolutionType::Omnivore, 5);
    early.health->player = true;
    game.playerHealth = 0;  // not filled yet: keep what the creature has rather than no health at all
    bars->AddHealthbar(early.health, true);
    EXPECT_EQ(early.health->MaxHealth(), 5);
}

TEST_F(OverlayTest, OneBarPerHealthAndTheBarGoesWithItsCreature) {
    Creature c = Make("wolf");
    Creature d = Make("fox");
    Announce();
    ASSERT_EQ(bars->HealthbarCount(), 2u);
    HealthbarComponent* first = bars->GetHealthbar(c.health);
    HealthComponent::OnHealthAdded.Raise(c.health, false);
    EXPECT_EQ(bars->HealthbarCount(), 2u);
    EXPECT_EQ(bars->GetHealthbar(c.health), first) << "a second announcement is ignored";
    bars->RemoveHealthbar(nullptr);
    EXPECT_EQ(bars->HealthbarCount(), 2u);

    // The reference turns false when the node is destroyed, where the plain pointer would be left
    // dangling.
    engine::Ref<engine::Node> firstNode(first->GetNode());
    c.health->SetEnabled(false);  // as death switches it off
    host.Step();
    EXPECT_FALSE(firstNode);
    EXPECT_EQ(bars->HealthbarCount(), 1u);

    engine::Ref<engine::Node> secondNode(bars->GetHealthbar(d.health)->GetNode());
    scene.Destroy(d.root);
    host.Step();
    EXPECT_FALSE(secondNode);
    EXPECT_EQ(bars->HealthbarCount(), 0u);
    EXPECT_EQ(screen->GetHealthbarsTransform()->ChildCount(), 0);
}

TEST_F(OverlayTest, ADisabledSystemMakesNoBarsAndMakesThemAgainOnceEnabled) {
    bars->SetEnabled(false);
    Creature c = Make("wolf");
    Announce();
    EXPECT_EQ(bars->GetHealthbar(c.health), nullptr);
    bars->SetEnabled(true);
    Creature d = Make("fox");
    Announce();
    // Only the fox is counted: the wolf's announcement passed while the system was off, and
    // enabling it does not catch up on that.
    EXPECT_EQ(bars->HealthbarCount(), 1u);
    EXPECT_NE(bars->GetHealthbar(d.health), nullptr);
}

// A template without the filler image: the bar stays hidden and nothing breaks.
TEST_F(OverlayTest, ABarWithoutItsFillerIgnoresChanges) {
    Creature c = Make("wolf");
    Announce();
    HealthbarComponent* bar = bars->GetHealthbar(c.health);
    bar->fillerImage.Reset();
    c.health->TakeDamage(1, nullptr, false);
    host.Step(30);
    EXPECT_FALSE(bar->GetNode()->ActiveSelf());
}

}  // namespace
