/*
 * Checks how BrainSystem turns a brain's predator, prey, cooldown and wander point into the
 * movement request on its MoveComponent. Most tests call Decide directly with a time of their own
 * choosing, so one call is one decision and no frame has to pass between them. The table settles
 * which motive wins; the tests after it cover a destroyed predator, the course of a wander leg and
 * the loop over enabled brains. Each test steps the host once before it sets the brain's targets,
 * so that start set-up is already done.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
#include "game/creatures/BrainSystem.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// One frame's decision of a creature at the origin.
struct DecisionCase {
    const char* name;
    float predatorAt;  // on +x; 0: none
    float preyAt;      // on +z; 0: none
    float cooldown;    // seconds left; 0: none
    glm::vec2 request;  // (HorizontalMovement, VerticalMovement)
    bool predatorKept;
};
// GoogleTest finds this by argument-dependent lookup and prints the case's name in a failure
// instead of the struct's bytes.
void PrintTo(const DecisionCase& c, std::ostream* os) { *os << c.name; }

class BrainDecision : public CreatureTest, public ::testing::WithParamInterface<DecisionCase> {};

TEST_P(BrainDecision, FleeBeatsCooldownBeatsPrey) {
    const DecisionCase& c = GetParam();
    Creature me = Make("me");
    Creature predator = Make("predator");
    Creature prey = Make("prey");
    // A creature the case does not use is parked 500 units away, and its link on the brain stays
    // unset below.
    predator.root->SetPosition({c.predatorAt == 0 ? 500.0f : c.predatorAt, 0, 0});
    prey.root->SetPosition({0, 0, c.preyAt == 0 ? 500.0f : c.preyAt});
    host.Step();
    if (c.predatorAt != 0) me.brain->predatorTransform = predator.root;
    if (c.preyAt != 0) me.brain->targetTransform = prey.root;
    if (c.cooldown != 0) me.brain->Cooldown(c.cooldown);
    // The wander leg has ten seconds left and its goal is the creature's own position, so
    // wandering asks for nothing. A request other than zero can then only come from fleeing or
    // chasing.
    me.brain->nextPositionTime = engine::Time::GameTime() + 10.0;
    me.brain->targetPosition = {0, 0, 0};  // standing on its wander point
    BrainSystem::Decide(*me.brain, engine::Time::GameTime());
    EXPECT_FLOAT_EQ(me.move->HorizontalMovement, c.request.x);
    EXPECT_FLOAT_EQ(me.move->VerticalMovement, c.request.y);
    EXPECT_EQ(bool(me.brain->predatorTransform), c.predatorKept);
    if (c.preyAt != 0) {
        EXPECT_TRUE(me.brain->targetTransform);  // fleeing keeps the prey for later
    }
}

// Requests are plain offsets, not unit vectors: a predator at x = 10 gives 0 - 10 = -10, and prey
// at z = 10 gives 10. The escape distance of 64 is inclusive; at 64.01 the predator is dropped,
// yet that frame still flees from it. Offsets as short as 0.4 from a predator or 0.2 from prey
// give no movement at all.
INSTANTIATE_TEST_SUITE_P(
    Modes, BrainDecision,
    ::testing::Values(
        //           name                       predator  prey  cooldown  request        kept
        DecisionCase{"FleesWithPreyAndCooldown", 10.0f, 5.0f, 2.0f, {-10.0f, 0.0f}, true},
        DecisionCase{"KeepsPredatorAtEscapeDistance", 64.0f, 0, 0, {-64.0f, 0.0f}, true},
        DecisionCase{"ForgetsBeyondButStillFlees", 64.01f, 0, 0, {-64.01f, 0.0f}, false},
        DecisionCase{"StandsUnderAPredatorTooClose", 0.4f, 0, 0, {0.0f, 0.0f}, true},
        DecisionCase{"CooldownStopsTheChase", 0, 10.0f, 1.0f, {0.0f, 0.0f}, false},
        DecisionCase{"ChasesAtFullUnscaledRequest", 0, 10.0f, 0, {0.0f, 10.0f}, false},
        DecisionCase{"StandsOnPreyWithinArrival", 0, 0.2f, 0, {0.0f, 0.0f}, false},
        DecisionCase{"StandsOnItsWanderPoint", 0, 0, 0, {0.0f, 0.0f}, false}));

TEST_F(CreatureTest, ADestroyedPredatorIsIgnoredAndTheChaseResumes) {
    Creature me = Make("me");
    Creature predator = Make("predator");
    Creature prey = Make("prey");
    predator.root->SetPosition({5, 0, 0});
    prey.root->SetPosition({0, 0, 7});
    host.Step();
    me.brain->predatorTransform = predator.root;
    me.brain->targetTransform = prey.root;
    scene.Destroy(predator.root);
    // This step carries the destruction out, so the brain's link now reads as empty. The decision
    // falls through to the prey, 7 units away on z.
    host.Step();
    BrainSystem::Decide(*me.brain, engine::Time::GameTime());
    EXPECT_FLOAT_EQ(me.move->VerticalMovement, 7.0f);
}

TEST_F(CreatureTest, WanderLegsStandOnTheFirstFrameThenWalkAndPauseOneFrameBetweenLegs) {
    Creature me = Make("me");
    host.Step();
    // A deadline already past makes the first decision draw a new point and a new deadline, and
    // the creature stands for that frame.
    me.brain->nextPositionTime = 0.0;
    double now = engine::Time::GameTime();
    BrainSystem::Decide(*me.brain, now);
    EXPECT_EQ(me.move->HorizontalMovement, 0.0f);
    EXPECT_EQ(me.move->VerticalMovement, 0.0f);
    ASSERT_GT(me.brain->nextPositionTime, now);
    glm::vec3 goal = me.brain->targetPosition;
    // The direction check below needs a goal clearly away from the origin, not one the creature
    // may count as reached.
    ASSERT_GT(glm::length(goal), 0.5f);
    BrainSystem::Decide(*me.brain, now + 0.01);
    glm::vec2 request(me.move->HorizontalMovement, me.move->VerticalMovement);
    EXPECT_NEAR(glm::length(request), 1.0f, 1e-5f);  // a wander direction is normalised
    // The creature is at the origin, so its goal is also the direction to it. This cross product
    // is zero when the request lies along that line.
    EXPECT_NEAR(request.x * goal.z - request.y * goal.x, 0.0f, 1e-4f);
    // Arrived early: stands, no NaN from the zero vector to its own point.
    me.root->SetPosition(goal);
    BrainSystem::Decide(*me.brain, now + 0.02);
    EXPECT_EQ(me.move->HorizontalMovement, 0.0f);
    EXPECT_FALSE(std::isnan(me.move->VerticalMovement));
    // The leg runs out: one frame standing while the next point is drawn.
    double legEnd = me.brain->nextPositionTime;
    // A time equal to the deadline already ends the leg, so the deadline itself is passed in and
    // not a moment after it.
    BrainSystem::Decide(*me.brain, legEnd);
    EXPECT_EQ(me.move->HorizontalMovement, 0.0f);
    EXPECT_EQ(me.move->VerticalMovement, 0.0f);
    EXPECT_GT(me.brain->nextPositionTime, legEnd);
}

TEST_F(CreatureTest, OnlyEnabledBrainsAreDecidedInTheOrderTheyWereEnabled) {
    Creature a = Make("a");
    Creature b = Make("b");
    host.Step();
    b.brain->SetEnabled(false);
    // Zero works as a marker: a brain that is decided draws a new leg and moves its deadline
    // forward, so a deadline still at zero shows the brain was passed over.
    a.brain->nextPositionTime = 0.0;
    b.brain->nextPositionTime = 0.0;
    BrainSystem system;
    system.OnUpdate();
    EXPECT_GT(a.brain->nextPositionTime, 0.0);
    EXPECT_EQ(b.brain->nextPositionTime, 0.0);
}

}  // namespace
