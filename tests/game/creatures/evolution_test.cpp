/*
 * Checks how a creature grows and how food keeps track of those hunting it. Points give a stage, a
 * stage gives the body's scale through a tween, and the level follows the points. Several tests
 * step the host before using these parts, since the set-up and the links between components happen
 * during the first steps. The later tests cover the hunter list a food keeps, which it uses to
 * clear targets when it is disabled.
 */
#include <gtest/gtest.h>

#include "CreatureFixture.h"
#include "engine/tween/Tween.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

struct StageCase {
    float points, maxPoints;
    int stage;
};

TEST_F(CreatureTest, GrowthStageFromPoints) {
    Creature c = Make("grower");
    auto* evolution = c.root->AddComponent<EvolutionComponent>();
    // A maximum of 45 makes each stage nine points wide, so 8 is still stage 0, 9 is stage 1 and
    // 44.9 stays at 4 until the full 45 gives 5. With 20 a stage takes four points, so 7 is stage
    // 1. A maximum of 4 stays at stage 0 even when full.
    for (StageCase s : {StageCase{8, 45, 0}, StageCase{9, 45, 1}, StageCase{44, 45, 4}, StageCase{45, 45, 5},
                        StageCase{44.9f, 45, 4}, StageCase{7, 20, 1}, StageCase{4, 4, 0}}) {
        evolution->SetupPoints(s.points, s.maxPoints);
        EXPECT_EQ(evolution->GetStage(), s.stage) << s.points << " of " << s.maxPoints;
    }
}

TEST_F(CreatureTest, FoodIsWorthAtLeastOnePoint) {
    Creature c = Make("meal");
    for (float value : {0.0f, 0.5f, 1.0f}) {
        c.foodPart->value = value;
        EXPECT_EQ(c.foodPart->GetValue(), 1.0f);
    }
    c.foodPart->value = 2.5f;
    EXPECT_EQ(c.foodPart->GetValue(), 2.5f);
}

// The player's last meal: clamped, reported, the stage completed once, full size, level 45.
TEST_F(CreatureTest, PlayerAtTheMaximumCompletesTheStageOnce) {
    Creature p = Make("player", 1, 1, true);
    p.brain->MaxScale = 3.0f;
    p.root->AddComponent<PlayerComponent>();
    auto* evolution = p.root->AddComponent<EvolutionComponent>();
    evolution->InitializeSize();
    evolution->SetupPoints(44.0f, 45.0f);
    host.Step(2);  // the level links its evolution component
    std::vector<glm::vec3> progress;
    // Each report is packed into one vector as points, maximum and forced flag, so the expected
    // {45, 45, 0} means a single unforced report.
    auto progressListener = EvolutionComponent::OnPlayerProgress.Subscribe(
        [&](float points, float max, bool forced) { progress.emplace_back(points, max, forced ? 1.0f : 0.0f); });
    int completed = 0;
    auto stateListener = Bootstrap::OnStateChangedEvent.Subscribe([&](EGamestate s) {
        if (s == EGamestate::Completed) ++completed;
        SetState(s);  // as the state installer would
    });
    // Starts from 44, so this meal overshoots 45 and the reported points must be clamped.
    evolution->AddProgress(3.0f * p.brain->GetModifier());
    evolution->AddProgress(1.0f);  // after completion: ignored
    host.Step(30);
    EXPECT_EQ(progress, (std::vector<glm::vec3>{{45, 45, 0}}));
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(evolution->GetStage(), 5);
    // Stage 5 of 5 reaches MaxScale in full; the 30 steps above give the tween time to end.
    EXPECT_NEAR(p.root->LocalScale().x, 3.0f, 1e-4f);
    EXPECT_EQ(p.root->GetComponent<LevelComponent>()->GetLevel(), 45);
}

TEST_F(CreatureTest, ABodyRescalesOnlyWhenItsStageChanges) {
    Creature c = Make("grower");
    c.brain->MaxScale = 2.0f;
    auto* evolution = c.root->AddComponent<EvolutionComponent>();
    evolution->InitializeSize();
    evolution->SetupPoints(8.0f, 45.0f);
    // Going from 8 to 9 points crosses into stage 1 and starts one tween. Its end value is 1 + (2
    // - 1) * 1/5 = 1.2.
    evolution->SetPoints(9.0f);
    EXPECT_EQ(engine::Tween::CountOn(c.root), 1);
    host.Step(30);
    EXPECT_NEAR(c.root->LocalScale().x, 1.2f, 1e-4f);
    // Ten points is still stage 1, and the first tween has finished, so none may be running.
    evolution->SetPoints(10.0f);
    EXPECT_EQ(engine::Tween::CountOn(c.root), 0);
}

TEST_F(CreatureTest, HalfModifierGivesHalfPointsAndARoundedDownLevel) {
    Creature c = Make("slow", 1, 1, true);
    c.brain->pointsModifier = 0.5f;
    host.Step(2);  // the level set-up gives 0..39 of 45 in play
    auto* evolution = c.root->GetComponent<EvolutionComponent>();
    ASSERT_NE(evolution, nullptr);
    EXPECT_EQ(evolution->GetMaxPoints(), 45.0f);
    // Replaces the points given at set-up, so the sum is known: 3 + 1 * 0.5 = 3.5, which is level
    // 3.
    evolution->SetPoints(3.0f);
    evolution->AddProgress(c.foodPart->GetValue() * c.brain->GetModifier());
    EXPECT_EQ(evolution->GetPoints(), 3.5f);
    EXPECT_EQ(c.root->GetComponent<LevelComponent>()->GetLevel(), 3);
}

TEST_F(CreatureTest, ACreatureMadeOutsidePlayNeverGrows) {
    // The state must be set before the creature is made and stepped. Switching to Gameplay
    // afterwards does not give it a maximum, so its points stay at 0.
    SetState(EGamestate::Menu);
    Creature c = Make("backdrop", 1, 1, true);
    host.Step(2);
    auto* evolution = c.root->GetComponent<EvolutionComponent>();
    ASSERT_NE(evolution, nullptr);
    SetState(EGamestate::Gameplay);
    evolution->AddProgress(30.0f);
    EXPECT_EQ(evolution->GetPoints(), 0.0f);
    EXPECT_EQ(evolution->GetMaxPoints(), 0.0f);
    EXPECT_EQ(evolution->GetStage(), 0);
}

TEST_F(CreatureTest, DisablingAFoodClearsEveryHunterThatChoseIt) {
    Creature prey = Make("prey");
    Creature first = Make("first");
    Creature second = Make("second");
    Creature other = Make("other");
    first.brain->SetTarget(prey.food);
    second.brain->SetTarget(prey.food);
    first.brain->SetTarget(other.food);  // chose again since
    prey.foodPart->SetEnabled(false);
    // Cleared although its latest choice was another food: changing target does not take a hunter
    // off the earlier food's list.
    EXPECT_EQ(first.brain->GetTarget(), nullptr);
    EXPECT_EQ(second.brain->GetTarget(), nullptr);
    EXPECT_EQ(prey.foodPart->Hunters().Size(), 2u);
    // The list still has an entry for this hunter, so the second disabling has to pass over it.
    scene.DestroyImmediate(second.root);
    prey.foodPart->SetEnabled(true);
    prey.foodPart->SetEnabled(false);  // a destroyed hunter is skipped
}

TEST_F(CreatureTest, AFoodRemembersOnlyTheHuntersThatStillLive) {
    // Hunters come and go over a long game: a gone one's entry is taken by
    // the next, so the list never grows past the hunters alive at once.
    Creature prey = Make("prey");
    Creature stays = Make("stays");
    stays.brain->SetTarget(prey.food);
    for (int i = 0; i < 6; ++i) {
        Creature passing = Make("passing" + std::to_string(i));
        passing.brain->SetTarget(prey.food);
        passing.brain->SetTarget(prey.food);  // once each
        // The one that stays plus the one passing. Without reuse of gone entries the count would
        // reach 7 by the sixth round.
        EXPECT_EQ(prey.foodPart->Hunters().Size(), 2u) << "hunter " << i;
        scene.DestroyImmediate(passing.root);
    }
    Creature last = Make("last");
    last.brain->SetTarget(prey.food);
    // The last hunter sits in a reused entry and must be cleared just like the first.
    prey.foodPart->SetEnabled(false);
    EXPECT_EQ(stays.brain->GetTarget(), nullptr);
    EXPECT_EQ(last.brain->GetTarget(), nullptr);
}

}  // namespace
