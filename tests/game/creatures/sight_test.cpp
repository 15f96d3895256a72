/*
 * Checks how creatures notice each other and how a thrower chooses what to attack. A sighting
 * passes from a vision's trigger volume to the vision system and ends in three places: the target
 * of the seer's brain, the predator of the victim's brain and the vision's own pause. Some tests
 * let physics deliver the contact; others hand it to the system directly, with the creatures too
 * far apart to meet. The aiming tests add target points to an aiming, which picks one as the host
 * steps and passes it to a recording thrower.
 */
#include <gtest/gtest.h>

#include <vector>

#include "CreatureFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/creatures/AimingComponent.h"
#include "game/creatures/CreatureThrower.h"
#include "game/creatures/TargetComponent.h"
#include "game/creatures/VisionComponent.h"
#include "game/creatures/VisionSystem.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

constexpr int kWallLayer = 9;

// Remembers what it was asked to attack.
struct RecordingThrower : CreatureThrower {
    std::vector<engine::Node*> attacked;
    // Repeated calls are all kept, so the length of the list tells whether attacks have stopped.
    void Attack(engine::Node* target) override { attacked.push_back(target); }
};

class SightTest : public CreatureTest {
protected:
    engine::PhysicsWorld physics;
    VisionSystem* system = nullptr;
    SightTest() {
        physics.Install(host.app);
        system = scene.CreateNode("VisionSystem")->AddComponent<VisionSystem>();
        // Only this layer blocks sight, so creatures and their volumes never hide one another.
        system->visionBlock = {kWallLayer};
    }

    VisionComponent* AddVision(Creature& c, float radius, bool noCooldown = false) {
        engine::Node* n = scene.CreateNode("Vision", c.root);
        n->AddComponent<engine::SphereCollider>()->radius = radius;
        n->GetComponent<engine::SphereCollider>()->isTrigger = true;
        auto* vision = n->AddComponent<VisionComponent>();
        // The volume sits on a child node; Body is what ties it to the creature that sees.
        vision->Body = c.root;
        vision->noCooldown = noCooldown;
        return vision;
    }
    // The box is 4 wide in y and z but thin in x. Placed at z = 15, it cuts the line from a seer
    // at the origin to a victim at z = 30.
    void Wall(glm::vec3 at) {
        engine::Node* wall = scene.CreateNode("wall");
        wall->SetLayer(kWallLayer);
        wall->SetPosition(at);
        wall->SetLocalScale({0.2f, 4.0f, 4.0f});
        wall->AddComponent<engine::BoxCollider>();
    }
    // Reports the victim's food collider as if it had just entered the volume. Distance and radius
    // play no part, so the tests decide exactly when a sighting happens.
    void See(VisionComponent* vision, const Creature& seen) {
        system->OnVisionTriggered(*vision, *seen.food->GetComponent<engine::Collider>());
    }
};

// Stage 2 sees stage 1, which it can eat, at a distance of 5 inside a radius of 8.
TEST_F(SightTest, AnEdibleSightingFrightensTheVictimAndMakesItPrey) {
    Creature hunter = Make("hunter", 2);
    VisionComponent* vision = AddVision(hunter, 8.0f);
    Creature victim = Make("victim", 1);
    victim.root->SetPosition({5, 0, 0});
    host.Step(3);  // the real contact arrives through the physics step
    EXPECT_EQ(hunter.brain->GetTarget(), victim.food);
    EXPECT_EQ(victim.brain->GetPredator(), hunter.root);
    EXPECT_TRUE(vision->IsOnCooldown());
    EXPECT_EQ(hunter.brain->GetPredator(), nullptr);  // its own volumes are never seen
}

TEST_F(SightTest, WhatTheSeerMakesOfASighting) {
    struct Case {
        const char* name;
        int seerStage, victimStage;
        bool seerHasLevel;
        bool wall, noCooldown;
        // The expected results: whether the victim becomes the target, whether it takes the seer
        // for its predator, and whether the sight pauses.
        bool prey, scared, paused;
    };
    // An inedible victim changes nothing. A wall still lets the victim take fright and the sight
    // pause, but the seer gets no target and even loses the one it had. In the last row both
    // levels are 5, which makes the victim edible although the seer's stage, 0, is below its 1.
    const Case cases[] = {
        {"inedible", 1, 2, false, false, false, false, false, false},
        {"behind a wall", 2, 1, false, true, false, false, true, true},
        {"never pausing", 2, 1, false, false, true, true, true, false},
        {"lower stage eats by level", 1, 1, true, false, false, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Creature seer = Make("seer", c.seerStage, 1, c.seerHasLevel);
        Creature victim = Make("victim", c.victimStage, 1, c.seerHasLevel);
        // Thirty units against a radius of 1: the volumes cannot meet, so the only sighting is the
        // one made by See.
        victim.root->SetPosition({0, 0, 30});
        if (c.wall) Wall({0, 0, 15});
        VisionComponent* vision = AddVision(seer, 1.0f, c.noCooldown);
        // Gives the seer a target beforehand, so that keeping, losing and replacing it can be told
        // apart.
        Creature earlier = Make("earlier", 0);
        earlier.root->SetPosition({-30, 0, 0});
        host.Step(3);
        if (c.seerHasLevel) {  // a lower stage with a level at least the victim's
            seer.brain->stage = 0;
            seer.root->GetComponent<LevelComponent>()->level = 5;
            victim.root->GetComponent<LevelComponent>()->level = 5;
        }
        seer.brain->SetTarget(earlier.food);
        See(vision, victim);
        // Three outcomes: the victim replaces the earlier target, a wall clears it, and an
        // inedible victim leaves it alone.
        EXPECT_EQ(seer.brain->GetTarget(), c.prey ? victim.food : (c.wall ? nullptr : earlier.food));
        EXPECT_EQ(victim.brain->GetPredator() == seer.root, c.scared);
        EXPECT_EQ(vision->IsOnCooldown(), c.paused);
        // The next row builds creatures with the same names in the same places, so this row's must
        // go first. Only one row has a wall, hence the null check.
        for (const char* name : {"seer", "victim", "earlier", "wall"})
            if (engine::Node* n = scene.FindNode(name)) scene.DestroyImmediate(n);
    }
}

TEST_F(SightTest, APausedSightIgnoresEntriesForSixteenSeconds) {
    Creature seer = Make("seer", 2);
    VisionComponent* vision = AddVision(seer, 1.0f);
    Creature first = Make("first", 1);
    Creature second = Make("second", 1);
    first.root->SetPosition({0, 0, 30});
    second.root->SetPosition({0, 0, -30});
    host.Step();
    See(vision, first);
    // 900 frames at 60 a second are 15 seconds, still inside the pause, so the second victim is
    // ignored.
    host.Step(60 * 15);
    See(vision, second);
    EXPECT_EQ(seer.brain->GetTarget(), first.food);
    // Brings the total to 961 frames, just past 16 * 60 = 960.
    host.Step(61);
    See(vision, second);
    EXPECT_EQ(seer.brain->GetTarget(), second.food);
}

// The sight keeps the brain it found; it must still answer to whatever brain
// its body has when the body or the brain changes.
TEST_F(SightTest, ASightingReachesTheBrainItsBodyHasNow) {
    enum class Change { OtherBody, BrainReplaced, BrainGone };
    struct Case {
        const char* name;
        Change change;
    };
    const Case cases[] = {{"handed to another body", Change::OtherBody},
                          {"brain replaced on the same body", Change::BrainReplaced},
                          {"brain being destroyed, none left", Change::BrainGone}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Creature seer = Make("seer", 2);
        Creature other = Make("other", 2);
        Creature first = Make("first", 1);
        Creature second = Make("second", 1);
        first.root->SetPosition({0, 0, 30});
        second.root->SetPosition({0, 0, -30});
        other.root->SetPosition({30, 0, 0});
        // Without a pause, the second sighting is not ignored merely because the first has just
        // happened.
        VisionComponent* vision = AddVision(seer, 1.0f, /*noCooldown=*/true);
        host.Step();
        See(vision, first);
        ASSERT_EQ(seer.brain->GetTarget(), first.food);

        // Stays null when no brain is left to react to the second sighting.
        BrainComponent* expected = nullptr;
        switch (c.change) {
            case Change::OtherBody:
                vision->Body = other.root;
                expected = other.brain;
                break;
            case Change::BrainReplaced:
            case Change::BrainGone:
                // Destroy is deferred, so the old brain still exists during the second sighting.
                // That is the tempting case for a remembered pointer, and it also lets the test
                // read the old brain's target afterwards.
                scene.Destroy(seer.brain);
                if (c.change == Change::BrainGone) break;
                expected = seer.root->AddComponent<BrainComponent>();
                // A newly added brain has not been through Make, so it gets the seer's stage and a
                // food tag by hand.
                expected->stage = 2;
                expected->FoodTags = {"Experience"};
                break;
        }
        See(vision, second);
        EXPECT_EQ(seer.brain->GetTarget(), first.food) << "the earlier brain saw again";
        if (expected) {
            EXPECT_EQ(expected->GetTarget(), second.food);
        }
        // The victim takes fright only if some brain really saw it.
        EXPECT_EQ(second.brain->GetPredator() != nullptr, expected != nullptr);
        for (const char* name : {"seer", "other", "first", "second"})
            if (engine::Node* n = scene.FindNode(name)) scene.DestroyImmediate(n);
        host.Step();
    }
}

TEST_F(SightTest, LeavingTheSightChangesNothing) {
    Creature hunter = Make("hunter", 2);
    AddVision(hunter, 8.0f);
    Creature victim = Make("victim", 1);
    victim.root->SetPosition({5, 0, 0});
    host.Step(3);
    // Moves from 5 to 50 units away, far outside the radius of 8. Target and predator both outlast
    // the lost contact.
    victim.root->SetPosition({50, 0, 0});
    host.Step(3);
    EXPECT_EQ(hunter.brain->GetTarget(), victim.food);
    EXPECT_EQ(victim.brain->GetPredator(), hunter.root);
}

// An aiming two levels below a creature root, a camera at the origin looking along +z.
class AimingTest : public SightTest {
protected:
    Creature thrower;
    AimingComponent* aiming = nullptr;
    RecordingThrower* recorder = nullptr;
    engine::Camera* camera = nullptr;
    AimingTest() {
        engine::Node* eye = scene.CreateNode("Camera");
        eye->SetPosition({0, 0, -10});
        camera = eye->AddComponent<engine::Camera>();
        thrower = Make("thrower", 3);
        recorder = thrower.root->AddComponent<RecordingThrower>();
        // The aiming is given no reference to the recorder on the root two levels above; it has to
        // find its thrower itself.
        aiming = scene.CreateNode("Aiming", thrower.food)->AddComponent<AimingComponent>();
        host.Step();
    }
    // A target point at a screen point, 20 units in front of the camera.
    engine::Node* TargetAt(glm::vec2 screen, float depth = 20.0f) {
        engine::Ray ray = camera->ScreenPointToRay(screen);
        engine::Node* point = scene.CreateNode("point");
        point->SetPosition(ray.origin + ray.direction * depth);
        // The new point also joins the aiming's list, so every call adds a candidate.
        aiming->AddToTargets(point);
        return point;
    }
};

TEST_F(AimingTest, VisibleWithinTheScreenMargins) {
    float w = float(engine::Screen::Width());
    float h = float(engine::Screen::Height());
    struct Case {
        glm::vec2 screen;
        bool visible;
    };
    // The sides still pass at 150 pixels outside and fail at 170. Vertically the margins differ:
    // 100 beyond h passes, while below zero 50 passes and 100 fails.
    const Case cases[] = {{{-150, h / 2}, true},     {{-170, h / 2}, false}, {{w + 150, h / 2}, true},
                          {{w + 170, h / 2}, false}, {{w / 2, h + 100}, true}, {{w / 2, -100}, false},
                          {{w / 2, -50}, true}};
    for (const Case& c : cases) {
        engine::Node* point = TargetAt(c.screen);
        EXPECT_EQ(aiming->IsTargetVisible(*point), c.visible) << c.screen.x << ", " << c.screen.y;
    }
}

TEST_F(AimingTest, PicksTheStrictlyNearestVisibleTargetAndAttacksIt) {
    glm::vec2 middle(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);
    // The farther point is added first, so simply taking the first in the list would fail.
    engine::Node* far = TargetAt(middle + glm::vec2(100, 0), 24.0f);
    engine::Node* near = TargetAt(middle - glm::vec2(100, 0), 20.0f);
    // Being 400 pixels outside puts it well past the side margin.
    TargetAt({-400, middle.y}, 10.0f);  // nearest, but off screen
    host.Step();
    EXPECT_EQ(aiming->aimingTarget.Get(), near);
    // A fatal check, because back() on an empty vector is undefined.
    ASSERT_FALSE(recorder->attacked.empty());
    EXPECT_EQ(recorder->attacked.back(), near);
    // Dies mid-aim: the next one is chosen in the same frame it goes.
    near->SetActive(false);
    host.Step();
    EXPECT_EQ(aiming->aimingTarget.Get(), far);
    // Of three points only the inactive one leaves the list; the one off screen stays as a later
    // candidate.
    EXPECT_EQ(aiming->targetsList.size(), 2u);  // the dead one is dropped
}

TEST_F(AimingTest, ADisabledTargetIsWithdrawnFromEveryAimingAndCannotBeTouched) {
    Creature prey = Make("prey", 1);
    engine::Node* point = scene.CreateNode("Point", prey.food);
    auto* target = prey.food->AddComponent<TargetComponent>();
    // Aimings list this point, not the node of the target, so the withdrawal has to go by it.
    target->targetPoint = point;
    prey.root->SetPosition({0, 0, 10});
    host.Step();
    aiming->AddToTargets(point);
    target->SetEnabled(false);
    // The withdrawal happens within SetEnabled, with no frame stepped in between.
    EXPECT_TRUE(aiming->targetsList.empty());
    EXPECT_FALSE(prey.food->GetComponent<engine::Collider>()->Enabled());
}

// The withdrawal reaches aimings on active nodes only, and one destroyed
// before the target goes is not touched.
TEST_F(AimingTest, AWithdrawnTargetSkipsDestroyedAndSwitchedOffAimings) {
    Creature prey = Make("prey", 1);
    engine::Node* point = scene.CreateNode("Point", prey.food);
    auto* target = prey.food->AddComponent<TargetComponent>();
    target->targetPoint = point;
    engine::Node* resting = scene.CreateNode("Resting", thrower.food);
    auto* asleep = resting->AddComponent<AimingComponent>();
    engine::Node* gone = scene.CreateNode("Gone", thrower.food);
    // This aiming lists the point too and is then destroyed, so a withdrawal that still reached it
    // would touch freed memory.
    gone->AddComponent<AimingComponent>()->AddToTargets(point);
    host.Step();
    aiming->AddToTargets(point);
    asleep->AddToTargets(point);
    resting->SetActive(false);
    scene.Destroy(gone);
    // Carries out the deferred destruction now, so that the aiming is really gone before the
    // target is disabled.
    scene.FlushDestroyed();
    target->SetEnabled(false);
    EXPECT_TRUE(aiming->targetsList.empty());
    // The aiming on the switched-off node keeps its entry, which shows that the withdrawal passed
    // it by.
    EXPECT_EQ(asleep->targetsList.size(), 1u);
}

TEST_F(AimingTest, OutsideGameplayTheTargetIsKeptAndNothingIsAttacked) {
    glm::vec2 middle(engine::Screen::Width() / 2.0f, engine::Screen::Height() / 2.0f);
    engine::Node* point = TargetAt(middle);
    host.Step();
    ASSERT_EQ(aiming->aimingTarget.Get(), point);
    // Counted after one frame of normal play, so any attack in the defeated state would raise the
    // number.
    size_t attacks = recorder->attacked.size();
    SetState(EGamestate::Defeated);
    // During play this would make the aiming drop the point and look for another; once defeated,
    // it must leave its choice as it is.
    point->SetActive(false);
    host.Step(3);
    EXPECT_EQ(aiming->aimingTarget.Get(), point);
    EXPECT_EQ(recorder->attacked.size(), attacks);
}

}  // namespace
