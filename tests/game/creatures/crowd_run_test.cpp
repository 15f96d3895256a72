/*
 * Runs creatures with real physics to check two things: a mouth trigger ignores its own creature's
 * body, and a wandering crowd behaves the same each time from the same seed. Each frame of a crowd
 * run lets every listed brain pick a direction, then moves the bodies, then steps the host. Only
 * the first two parts are measured for allocations. A run destroys its crowd before returning, so
 * the next one starts from empty component lists.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CreatureFixture.h"
#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/creatures/MovementSystem.h"
#include "support/AllocationCounter.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// Counts the contacts its node's trigger reports.
struct ContactCount : engine::Component {
    // Holds the root's name for each contact, in order, so a repeated contact shows up as a
    // repeated name.
    std::vector<std::string> others;
    void OnContactEnter(engine::Collider& other) override { others.push_back(other.GetNode()->Root()->Name()); }
};

// Each brain wanders: a new point when due, a request toward it every frame.
void Decide(BrainComponent& brain) {
    if (brain.CanFindPosition()) brain.FindNewPosition();
    // The request is the whole offset to the target, not a unit direction; world z goes into the
    // vertical input.
    glm::vec3 to = brain.GetTargetPosition() - brain.GetNode()->Position();
    if (MoveComponent* move = brain.moveComponent.Get()) {
        move->HorizontalMovement = to.x;
        move->VerticalMovement = to.z;
    }
}

struct RunResult {
    std::vector<glm::vec3> positions;
    long steadyAllocations = 0;
};

class CrowdTest : public CreatureTest {
protected:
    engine::PhysicsWorld physics;
    CrowdTest() { physics.Install(host.app); }

    // A creature with a mouth trigger under "Food" that overlaps its own body box.
    ContactCount* AddMouth(Creature& c) {
        engine::Node* mouth = scene.CreateNode("Mouth", c.food);
        mouth->SetLocalPosition({0, 0, 0.3f});
        mouth->AddComponent<engine::SphereCollider>()->isTrigger = true;
        return mouth->AddComponent<ContactCount>();
    }

    RunResult RunCrowd(uint64_t seed) {
        // Seeded before the creatures are made, so any random draw during their set-up repeats
        // too.
        engine::Random::Seed(seed);
        std::vector<Creature> crowd;
        for (int i = 0; i < 50; ++i) {
            Creature c = Make("creature" + std::to_string(i), 1 + i % 3, 2, true);
            // Ten to a row, 3 units apart: creature 23 starts at x 9, z 6.
            c.root->SetPosition({float(i % 10) * 3.0f, 0, float(i / 10) * 3.0f});
            c.move->MoveSpeed = 4.0f;
            c.move->RotationSpeed = 6.0f;
            AddMouth(c);
            crowd.push_back(c);
        }
        MovementSystem movement;
        RunResult result;
        for (int frame = 0; frame < 60 * 60; ++frame) {
            long before = AllocationCount();
            BrainComponent::List.ForEach(Decide);
            movement.OnUpdate();
            long used = AllocationCount() - before;
            // Frames 0 to 60 are left out as warm-up, while buffers may still grow.
            if (frame > 60) result.steadyAllocations += used;
            host.Step();
        }
        for (const Creature& c : crowd) result.positions.push_back(c.root->Position());
        // Immediate, so the shared lists are empty before a second run.
        for (const Creature& c : crowd) scene.DestroyImmediate(c.root);
        return result;
    }
};

TEST_F(CrowdTest, AMouthNeverTouchesItsOwnBodyButFindsAnother) {
    Creature biter = Make("biter");
    ContactCount* mouth = AddMouth(biter);
    host.Step(5);
    EXPECT_TRUE(mouth->others.empty());
    Creature prey = Make("prey");
    prey.root->SetPosition({0, 0, 0.8f});
    host.Step(5);
    EXPECT_EQ(mouth->others, std::vector<std::string>{"prey"});
}

TEST_F(CrowdTest, FiftyCreaturesForAMinuteAreSteadyAndReproducible) {
    RunResult first = RunCrowd(42);
    RunResult second = RunCrowd(42);
    EXPECT_EQ(first.steadyAllocations, 0);
    EXPECT_EQ(first.positions, second.positions);
    EXPECT_EQ(BrainComponent::List.Count(), 0u);
    EXPECT_EQ(MoveComponent::List.Count(), 0u);
    // They did wander.
    EXPECT_NE(first.positions.front(), glm::vec3(0.0f));
}

}  // namespace
