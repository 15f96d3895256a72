/*
 * Checks the rules that the creature components carry themselves: what a brain may eat, how strong
 * it is, whom it fears, how far it wanders, and how it, hired teammates and the player's sweep
 * switch things off or remove them. The tests build creatures, step the host so start set-up runs,
 * and then call a method or let frames pass to reach a timer. Order matters, because set-up writes
 * levels and strength and makes links that later calls rely on. The component lists and the
 * injection list are static, so what a test adds there must not outlast it.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/core/Random.h"
#include "engine/tween/Tween.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/framework/GameData.h"
#include "game/interactions/AttackTrigger.h"
#include "game/creatures/DemolishComponent.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// One case of the diet rule: who eats, what is offered, and which rule decides.
struct DietCase {
    const char* name;
    // False gives the food a tag that is missing from the eater's FoodTags.
    bool tagListed;
    int eaterStage, foodStage;
    int eaterLevel, foodLevel;  // -1: no level component
    bool eaterIsPlayer, foodHasHealth, eaterIsUnit;
    // Hardness belongs to the food and strength to the eater; they are compared only when no
    // earlier rule has decided.
    int hardness, strength;
    bool edible;
};
void PrintTo(const DietCase& c, std::ostream* os) { *os << c.name; }

class DietRule : public CreatureTest, public ::testing::WithParamInterface<DietCase> {};

TEST_P(DietRule, FirstDecidingRuleWins) {
    const DietCase& c = GetParam();
    SetState(EGamestate::Menu);  // no random starting points: levels are set below
    // Built by hand and not with Make, because the presence or absence of each component is itself
    // an input of the case.
    engine::Node* eater = scene.CreateNode("eater");
    auto* brain = eater->AddComponent<BrainComponent>();
    brain->stage = c.eaterStage;
    brain->FoodTags = {"Meat", "Experience"};
    LevelComponent* eaterLevel = c.eaterLevel >= 0 ? eater->AddComponent<LevelComponent>() : nullptr;
    if (c.eaterIsPlayer) eater->AddComponent<PlayerComponent>();
    if (c.eaterIsUnit) eater->AddComponent<UnitComponent>();

    engine::Node* prey = scene.CreateNode("prey");
    // The level sits on the prey's root while the food part sits on a child, so the rule has to
    // find the level from the food upwards.
    LevelComponent* preyLevel = c.foodLevel >= 0 ? prey->AddComponent<LevelComponent>() : nullptr;
    engine::Node* preyFood = scene.CreateNode("Food", prey);
    preyFood->SetTag(c.tagListed ? "Experience" : "Untagged");
    auto* food = preyFood->AddComponent<FoodComponent>();
    food->stage = c.foodStage;
    food->hardness = c.hardness;
    if (c.foodHasHealth) preyFood->AddComponent<HealthComponent>();
    host.Step(2);  // starts, and the level set-up after 0.01 s
    // Levels are written after the two steps, since the level set-up would overwrite values given
    // earlier. Strength follows for the same reason.
    if (eaterLevel) eaterLevel->level = c.eaterLevel;
    if (preyLevel) preyLevel->level = c.foodLevel;
    brain->strength = c.strength;
    EXPECT_EQ(brain->CanEatFood(*food), c.edible);
}

// The number in a name is the rule that decides, and the later inputs often argue for the opposite
// answer, so a swapped order shows up. In 3_LevelBelowTheirs, level 19 against 20 refuses the food
// although the player, health and unit rules and strength 9 over hardness 0 would all allow it.
// Case 7 shows that strength does not help against food of a higher stage.
INSTANTIATE_TEST_SUITE_P(
    Cases, DietRule,
    ::testing::Values(
        //        name                         tag  stage  levels  player health unit hard str edible
        DietCase{"1_TagMissingEvenIfFarLower", false, 5, 0, -1, -1, false, false, false, 0, 9, false},
        DietCase{"2_HigherStageBeatsLevels", true, 2, 1, 3, 40, false, false, false, 9, 0, true},
        DietCase{"2_HigherStageWithoutFoodLevel", true, 2, 1, 3, -1, false, false, false, 9, 0, true},
        DietCase{"3_LevelAtLeastTheirs", true, 1, 1, 20, 20, false, false, false, 9, 0, true},
        DietCase{"3_LevelBelowTheirs", true, 1, 1, 19, 20, true, true, true, 0, 9, false},
        DietCase{"3_FoodWithoutLevelIsInedible", true, 1, 1, 45, -1, true, true, true, 0, 9, false},
        DietCase{"4_PlayerBitesSomethingWithHealth", true, 1, 1, -1, -1, true, true, false, 9, 0, true},
        DietCase{"5_UnitEatsEqualStage", true, 1, 1, -1, -1, false, false, true, 9, 0, true},
        DietCase{"6_EqualHardnessIsNotEnough", true, 1, 1, -1, -1, false, false, false, 5, 5, false},
        DietCase{"6_SofterFoodIsEdible", true, 1, 1, -1, -1, false, false, false, 4, 5, true},
        DietCase{"7_LowerStageIsNot", true, 1, 2, -1, -1, false, true, false, 0, 9, false}));

TEST_F(CreatureTest, StrengthFollowsGrowthOnlyForALinkedEvolution) {
    Creature c = Make("grown", 1, 3);
    auto* evolution = c.root->AddComponent<EvolutionComponent>();
    evolution->SetupPoints(18.0f, 45.0f);  // growth stage 2
    // The evolution component was added after Make, so set-up is run by hand to link it. Power 3
    // then gives strength 9 at growth stage 2, and the creature's own hardness as food rises with
    // it.
    c.brain->Setup();
    EXPECT_EQ(c.brain->GetStrength(), 9);
    EXPECT_EQ(c.foodPart->GetHardness(), 9);

    Creature late = Make("late", 1, 3);
    late.foodPart->hardness = 4;
    host.Step();  // its set-up runs without an evolution component
    late.root->AddComponent<EvolutionComponent>()->SetupPoints(18.0f, 45.0f);
    // The link is made only in set-up, so an evolution component added later goes unnoticed:
    // strength falls back to the plain power of 3 and the hardness set by hand stays 4.
    late.brain->ResetStrength();
    EXPECT_EQ(late.brain->GetStrength(), 3);
    EXPECT_EQ(late.foodPart->GetHardness(), 4);
}

TEST_F(CreatureTest, NearerThreatWinsAndTheFirstStaysOnATie) {
    Creature c = Make("deer");
    engine::Node* far = scene.CreateNode("far");
    far->SetPosition({10, 0, 0});
    engine::Node* tie = scene.CreateNode("tie");
    tie->SetPosition({0, 0, 10});
    engine::Node* near = scene.CreateNode("near");
    near->SetPosition({3, 0, 0});

    c.brain->canFear = false;
    c.brain->MakeAfraidOf(near);
    EXPECT_EQ(c.brain->GetPredator(), nullptr);
    c.brain->canFear = true;
    c.brain->MakeAfraidOf(far);
    c.brain->MakeAfraidOf(tie);
    // Both stand 10 units away. A newcomer has to be strictly nearer to replace the current
    // predator, so a tie does not make the creature switch.
    EXPECT_EQ(c.brain->GetPredator(), far);
    c.brain->MakeAfraidOf(near);
    EXPECT_EQ(c.brain->GetPredator(), near);
    scene.Destroy(near);
    host.Step();
    EXPECT_EQ(c.brain->GetPredator(), nullptr);  // a destroyed predator counts as none
    c.brain->MakeAfraidOf(far);
    // Nothing is compared with the destroyed predator: far is accepted at 10 units although the
    // last one stood at 3.
    EXPECT_EQ(c.brain->GetPredator(), far);
}

TEST_F(CreatureTest, WanderRangeScalesWithLocalScale) {
    Creature c = Make("big");
    c.root->SetLocalScale(glm::vec3(2.0f));
    c.root->SetPosition({5, 1, -5});
    float widest = 0.0f;
    // The points are random, so the bounds are checked on many draws. With 200 of them it is next
    // to impossible that none passes 16, the reach at scale 1; scale 2 doubles that to 32 on each
    // axis.
    for (int i = 0; i < 200; ++i) {
        double now = engine::Time::GameTime();
        c.brain->FindNewPosition();
        glm::vec3 offset = c.brain->GetTargetPosition() - glm::vec3(5, 1, -5);
        ASSERT_LE(std::abs(offset.x), 32.0f);
        ASSERT_LE(std::abs(offset.z), 32.0f);
        // The goal keeps the creature's own height, here y = 1.
        ASSERT_EQ(offset.y, 0.0f);
        widest = std::max({widest, std::abs(offset.x), std::abs(offset.z)});
        // A leg lasts from 0.4 to 2.4 seconds; the small margin absorbs rounding.
        ASSERT_GE(c.brain->nextPositionTime, now + 0.4 - 1e-6);
        ASSERT_LE(c.brain->nextPositionTime, now + 2.4 + 1e-6);
    }
    EXPECT_GT(widest, 16.0f);  // the scale widened the range
}

TEST_F(CreatureTest, DisableBrainSwitchesThePartsOffAndSkipsDyingOnes) {
    Creature c = Make("biter");
    engine::Node* mouth = scene.CreateNode("Mouth", c.food);
    auto* bite = mouth->AddComponent<BodyComponent>();
    auto* doomed = c.root->AddComponent<BodyComponent>();
    // Four kinds of entry: a part on a child node of its own, one about to be destroyed, an empty
    // slot and a part on the root. DisableBrain has to get through them all.
    c.brain->bodyComponents = {bite, doomed, nullptr, c.move};
    host.Step();
    ASSERT_TRUE(BrainComponent::List.Contains(c.brain));
    // Destruction is carried out in a later step, so the list still points at this part while
    // DisableBrain runs.
    scene.Destroy(doomed);  // destroyed in the same swallow, just before
    c.brain->DisableBrain();
    EXPECT_FALSE(c.brain->Enabled());
    EXPECT_FALSE(BrainComponent::List.Contains(c.brain));
    EXPECT_FALSE(bite->Enabled());
    EXPECT_FALSE(mouth->ActiveSelf());
    EXPECT_FALSE(c.move->Enabled());
    EXPECT_FALSE(MoveComponent::List.Contains(c.move));
    // Lets the pending destruction finish with the brain already off.
    host.Step();
}

// Idle teammates are computer creatures of the player's diet.
class UnitTest : public CreatureTest {
protected:
    std::shared_ptr<GameData> game = std::make_shared<GameData>();
    // Its brain keeps the default Type, which the tests below match with Omnivore.
    Creature player;
    UnitTest() {
        player = Make("player");
        player.root->AddComponent<PlayerComponent>();
        game->PlayerTransform = player.root;
        // Registered before a test makes its units, so their start step can find the player
        // through it.
        Bootstrap::itemsToInject.push_back(game);
    }
    // The list is static, so the entry is taken out again by pointer; left in, it would reach
    // later tests with a player node that no longer exists.
    ~UnitTest() override { std::erase(Bootstrap::itemsToInject, game); }

    struct Unit {
        Creature c;
        UnitComponent* unit;
        engine::Node* attack;
    };
    // Adds the teammate's parts to a creature that Make has already built, in a second build
    // bracket. The attack trigger gets a node of its own under Food, so it can be switched off
    // while Food stays active. Diets are compared in the start step, so the type has to be set
    // before the caller steps the host.
    Unit MakeUnit(const char* name, EEvolutionType type) {
        Unit u{Make(name), nullptr, nullptr};
        u.c.brain->Type = type;
        scene.BeginBuild();
        u.attack = scene.CreateNode("Attack", u.c.food);
        u.attack->AddComponent<AttackTrigger>();
        u.unit = u.c.root->AddComponent<UnitComponent>();
        // The node the hiring punch plays on, which is where the punch test counts running tweens.
        u.unit->modelTransform = u.c.model;
        scene.EndBuild();
        return u;
    }
};

// An idle teammate loses its brain, its attack node and its food collider, but its MoveComponent
// stays on so that it can still be moved. A creature of another diet is left as it was.
TEST_F(UnitTest, SameDietIdlesUntouchableButKeepsItsMovement) {
    Unit mate = MakeUnit("mate", EEvolutionType::Omnivore);
    Unit stranger = MakeUnit("stranger", EEvolutionType::Carnivorous);
    host.Step();
    EXPECT_FALSE(mate.c.brain->Enabled());
    EXPECT_FALSE(mate.attack->ActiveSelf());
    EXPECT_FALSE(mate.c.food->GetComponent<engine::BoxCollider>()->Enabled());
    EXPECT_TRUE(mate.c.move->Enabled());
    EXPECT_TRUE(stranger.c.brain->Enabled());
    EXPECT_TRUE(stranger.attack->ActiveSelf());
}

TEST_F(UnitTest, NoPlayerOrOwnCreatureLeavesTheUnitActive) {
    player.root->AddComponent<UnitComponent>();  // a unit wrongly left on the player's form
    Unit lone = MakeUnit("lone", EEvolutionType::Omnivore);
    // Cleared before the first step, because that is when the units look for the player.
    game->PlayerTransform.Reset();  // e.g. the menu backdrop: no player yet
    host.Step();
    EXPECT_TRUE(lone.c.brain->Enabled());
    EXPECT_TRUE(player.brain->Enabled());
    EXPECT_TRUE(player.food->GetComponent<engine::BoxCollider>()->Enabled());
}

TEST_F(UnitTest, HiringTwicePunchesOnce) {
    Unit mate = MakeUnit("mate", EEvolutionType::Omnivore);
    host.Step();
    mate.unit->HireUnit();
    EXPECT_TRUE(mate.c.brain->Enabled());
    EXPECT_TRUE(mate.attack->ActiveSelf());
    EXPECT_TRUE(mate.c.food->GetComponent<engine::BoxCollider>()->Enabled());
    host.Step(20);  // a third of a second into the 0.6 s punch
    mate.unit->HireUnit();
    // 40 frames make 0.67 s since the first hire, past the end of its 0.6 s punch. A punch
    // restarted at 0.33 s would run until 0.93 s and still be counted.
    host.Step(20);
    EXPECT_EQ(engine::Tween::CountOn(mate.c.model), 0);  // a restarted punch would still run
}

TEST_F(CreatureTest, PlayerSweepRemovesFarDemolishersEveryFourSeconds) {
    Creature player = Make("player");
    player.root->AddComponent<PlayerComponent>();
    auto demolisher = [&](float x) {
        engine::Node* n = scene.CreateNode("demolisher");
        n->AddComponent<DemolishComponent>();
        n->SetPosition({x, 0, 0});
        // A Ref turns false once its node is destroyed, so the sweep can be checked afterwards; a
        // raw pointer would dangle.
        return engine::Ref<engine::Node>(n);
    };
    auto edge = demolisher(64.0f);
    auto beyond = demolisher(64.5f);
    // The first sweep comes with the player's start and not after four seconds. Exactly 64 units
    // is still within reach, 64.5 is not.
    host.Step(2);
    EXPECT_EQ(player.root->Layer(), PlayerComponent::kPlayerLayer);
    EXPECT_TRUE(edge);
    EXPECT_FALSE(beyond);
    auto late = demolisher(100.0f);
    host.Step(200);  // 3.3 s: before the next sweep
    EXPECT_TRUE(late);
    // 260 frames since the first sweep make 4.3 s, so the second one has run.
    host.Step(60);
    EXPECT_FALSE(late);
    EXPECT_TRUE(edge);
}

}  // namespace
