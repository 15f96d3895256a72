/*
 * Checks how a movement request turns into a step of the creature's root. The tests write
 * HorizontalMovement and VerticalMovement and call MovementSystem::Move themselves with a fixed
 * time step, so distances can be worked out by hand. A step uses up the request, which has to be
 * written again before the next one. The host is stepped once beforehand because the first frame
 * applies the slow-down. The last test covers the input side, where joystick events fill in the
 * request.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "CreatureFixture.h"
#include "game/creatures/InputComponent.h"
#include "game/creatures/InputSystem.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/PlayerComponent.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// Sixty of these make one second, so the distance covered in the speed test equals the speed.
constexpr float kDt = 1.0f / 60.0f;

struct SpeedCase {
    const char* name;
    float moveSpeed;
    bool player, noDebuff;
    glm::vec2 request;  // (h, v)
    float unitsPerSecond;
};
void PrintTo(const SpeedCase& c, std::ostream* os) { *os << c.name; }

class MovementSpeed : public CreatureTest, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(MovementSpeed, OneSecondOfRenewedRequests) {
    const SpeedCase& c = GetParam();
    Creature k = Make("walker");
    k.move->MoveSpeed = c.moveSpeed;
    // Has to be set before the first frame, which is when the slow-down is applied.
    k.move->noDebuff = c.noDebuff;
    if (c.player) {
        k.root->SetTag("Player");
        k.root->AddComponent<PlayerComponent>();
    }
    host.Step();  // first frame: the debuff
    glm::vec3 start = k.root->Position();
    for (int i = 0; i < 60; ++i) {
        k.move->HorizontalMovement = c.request.x;
        k.move->VerticalMovement = c.request.y;
        // The last argument is the player's speed factor; the untagged cases must come out
        // unaffected by it.
        MovementSystem::Move(*k.move, kDt, 6.0f);
    }
    EXPECT_NEAR(glm::distance(k.root->Position(), start), c.unitsPerSecond, 1e-3f);
}

// The slowed creature covers 4 * 0.35 = 1.4, and the player 1 * 6 = 6. A request of 0.1 still
// gives the full 4, and the diagonal gives 4 too, not 4 * 1.414 = 5.66.
INSTANTIATE_TEST_SUITE_P(Cases, MovementSpeed,
                         ::testing::Values(SpeedCase{"NpcIsDebuffed", 4.0f, false, false, {1, 0}, 1.4f},
                                           SpeedCase{"NoDebuff", 4.0f, false, true, {1, 0}, 4.0f},
                                           SpeedCase{"PlayerTimesPlayerSpeed", 1.0f, true, false, {0, 1}, 6.0f},
                                           SpeedCase{"OnlyTheDirectionCounts", 4.0f, false, true, {0.1f, 0}, 4.0f},
                                           SpeedCase{"Diagonal", 4.0f, false, true, {-1, 1}, 4.0f}));

// The player's speed follows the tag as it is when the step runs: a root
// that loses the tag walks at its own speed from the next step, and a new
// root that takes it (a new form) walks at the player's.
TEST_F(CreatureTest, PlayerSpeedFollowsTheTagAtEachStep) {
    Creature old = Make("old form");
    Creature next = Make("new form");
    for (const Creature* k : {&old, &next}) k->move->noDebuff = true;
    old.root->SetTag("Player");
    host.Step();
    // Writes a fresh request on each call, since the step before has cleared the last one.
    auto stepLength = [](const Creature& k) {
        const glm::vec3 from = k.root->Position();
        k.move->HorizontalMovement = 1.0f;
        MovementSystem::Move(*k.move, kDt, 3.0f);
        return glm::distance(k.root->Position(), from);
    };
    const float own = stepLength(next);
    EXPECT_NEAR(stepLength(old), 3.0f * own, 1e-5f);
    // No frame runs between the change of tags and the next steps, so a tag remembered from the
    // frame before would fail here.
    old.root->SetTag("Untagged");
    next.root->SetTag("Player");
    EXPECT_NEAR(stepLength(old), own, 1e-5f);
    EXPECT_NEAR(stepLength(next), 3.0f * own, 1e-5f);
}

TEST_F(CreatureTest, ARequestLastsOneStepAndRunFollowsIt) {
    Creature k = Make("walker");
    k.move->noDebuff = true;
    host.Step();
    k.move->HorizontalMovement = 1.0f;
    MovementSystem::Move(*k.move, kDt, 1.0f);
    glm::vec3 after = k.root->Position();
    EXPECT_TRUE(k.animator->GetBool("Run"));
    EXPECT_TRUE(k.move->IsMoving());
    EXPECT_EQ(k.move->HorizontalMovement, 0.0f);
    glm::quat facing = k.root->Rotation();
    MovementSystem::Move(*k.move, kDt, 1.0f);  // nothing renewed the request
    // Compared exactly: without a request the step must not touch the position or the rotation at
    // all.
    EXPECT_EQ(k.root->Position(), after);
    EXPECT_EQ(k.root->Rotation(), facing);
    EXPECT_FALSE(k.animator->GetBool("Run"));
    EXPECT_FALSE(k.move->IsMoving());
}

// The turn is capped per step and about y only; the translation follows at once.
TEST_F(CreatureTest, TurnIsCappedAndYawOnly) {
    Creature k = Make("turner");
    k.move->noDebuff = true;
    k.move->RotationSpeed = 1.0f;
    k.root->SetLocalEulerAngles({-3.0f, 0.0f, 0.0f});  // a slight tilt must not leak into the turn
    host.Step();
    for (glm::vec2 request : {glm::vec2(1, 0), glm::vec2(0, -1)}) {
        // Each request starts from facing +z. The first is a quarter turn away, the second exactly
        // opposite, where the turning axis is ambiguous and a careless formula gives NaN.
        k.root->SetRotation(glm::quat(1, 0, 0, 0));
        glm::vec3 start = k.root->Position();
        k.move->HorizontalMovement = request.x;
        k.move->VerticalMovement = request.y;
        MovementSystem::Move(*k.move, 0.1f, 1.0f);
        glm::quat q = k.root->Rotation();
        EXPECT_FALSE(std::isnan(q.w));
        EXPECT_NEAR(q.x, 0.0f, 1e-6f);
        EXPECT_NEAR(q.z, 0.0f, 1e-6f);
        // A unit quaternion turns by 2 * acos(|w|), and the min keeps rounding from pushing the
        // argument above 1. The cap is 1 radian per second * 0.1 s = 0.1.
        EXPECT_NEAR(2.0f * std::acos(std::min(1.0f, std::abs(q.w))), 0.1f, 1e-4f);
        glm::vec3 step = k.root->Position() - start;
        EXPECT_NEAR(step.x, 0.1f * request.x, 1e-5f);
        EXPECT_NEAR(step.z, 0.1f * request.y, 1e-5f);
    }
    // Enough steps face the request exactly, turning toward +x.
    for (int i = 0; i < 40; ++i) {
        // Forty steps allow 4 radians, more than the half turn (3.14) that the worst start would
        // need.
        k.move->HorizontalMovement = 1.0f;
        MovementSystem::Move(*k.move, 0.1f, 1.0f);
    }
    EXPECT_NEAR(k.root->Forward().x, 1.0f, 1e-5f);
}

TEST_F(CreatureTest, WithoutAnAnimatorItStillMovesAndTurns) {
    Creature k = Make("plain");
    k.move->AnimatorComponent.Reset();
    k.move->noDebuff = true;
    host.Step();
    k.move->HorizontalMovement = 1.0f;
    MovementSystem::Move(*k.move, 0.5f, 1.0f);
    EXPECT_GT(k.root->Position().x, 0.4f);
    EXPECT_GT(k.root->Forward().x, 0.4f);
}

// Joystick input reaches the player's request only while the listener is enabled.
TEST_F(CreatureTest, InputReachesTheRequestWhileEnabled) {
    Creature k = Make("player");
    auto* input = k.root->AddComponent<InputComponent>();
    host.Step();
    InputSystem::OnInputReceived.Raise(0.5f, -1.0f);
    EXPECT_EQ(k.move->HorizontalMovement, 0.5f);
    EXPECT_EQ(k.move->VerticalMovement, -1.0f);
    input->SetEnabled(false);
    InputSystem::OnInputReceived.Raise(1.0f, 1.0f);
    // The first event's value is still there because no movement step has run to clear it; the
    // second event never arrived.
    EXPECT_EQ(k.move->HorizontalMovement, 0.5f);
}

}  // namespace
