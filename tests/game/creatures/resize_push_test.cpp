/*
 * Covers the size correction of new creatures and the two jobs of a push volume: sliding creatures
 * apart and handing what it touches to a demolisher. The resize tests build a creature in one go
 * and compare its scale with the authored 2. The push tests either call PushAwayFrom and
 * AttemptDemolish directly for exact results or let the physics world deliver contacts as the host
 * steps. Demolition requests end in a pool that only records them.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "CreatureFixture.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "game/creatures/DemolishComponent.h"
#include "game/creatures/DemolitionPool.h"
#include "game/creatures/PushComponent.h"
#include "game/creatures/ResizeComponent.h"
#include "game/creatures/ResizingSystem.h"
#include "game/framework/GameData.h"
#include "game/framework/InjectionsInstaller.h"

using namespace Ostrel;
using creature_test::Creature;
using creature_test::CreatureTest;

namespace {

// The resizing system of a run playing stage `stageNumber`.
class ResizeTest : public CreatureTest {
protected:
    GameData game;
    ResizingSystem* system = nullptr;

    // Call this before MakeResized: the system has to be in the scene, with its game data
    // injected, when a creature is built.
    void Play(int stageNumber) {
        game.StageNumber = stageNumber;
        system = scene.CreateNode("ResizingSystem")->AddComponent<ResizingSystem>();
        InjectionsInstaller::Inject({system}, {&game});
    }
    // A creature of `stage` whose root is scaled 2 and then given a resize check.
    engine::Node* MakeResized(int stage, bool withBrain = true) {
        // Scale, brain and stage are all in place before EndBuild. The tests read the corrected
        // scale straight afterwards, without stepping a frame.
        scene.BeginBuild();
        engine::Node* root = scene.CreateNode("creature");
        root->SetLocalScale(glm::vec3(2.0f));
        if (withBrain) root->AddComponent<BrainComponent>()->stage = stage;
        root->AddComponent<ResizeComponent>();
        scene.EndBuild();
        return root;
    }
};

TEST_F(ResizeTest, EarlierStagesComeOutSmallerTheOthersLarger) {
    Play(2);
    struct Case {
        int stage;
        float scale;
    };
    // The run plays stage 2. Stages 0 and 1 shrink from 2 to 1.9; stage 2 itself already counts
    // among the others and grows to 2.5.
    for (Case c : {Case{0, 1.9f}, Case{1, 1.9f}, Case{2, 2.5f}, Case{5, 2.5f}}) {
        engine::Node* root = MakeResized(c.stage);
        EXPECT_NEAR(root->LocalScale().x, c.scale, 1e-5f) << "stage " << c.stage;
        EXPECT_NEAR(root->LocalScale().z, c.scale, 1e-5f) << "stage " << c.stage;
    }
}

TEST_F(ResizeTest, NoBrainOrNoEnabledSystemKeepsTheAuthoredSize) {
    Play(2);
    // Without a brain there is no stage to compare, so the scale stays at 2.
    EXPECT_EQ(MakeResized(1, false)->LocalScale(), glm::vec3(2.0f));
    system->SetEnabled(false);
    EXPECT_EQ(MakeResized(1)->LocalScale(), glm::vec3(2.0f));
    system->SetEnabled(true);
    EXPECT_NEAR(MakeResized(1)->LocalScale().y, 1.9f, 1e-5f);
}

// A pool that only records what it was asked.
struct RecordingPool : DemolitionPool {
    int requests = 0;
    engine::Node* lastTarget = nullptr;
    engine::Node* lastAttacker = nullptr;
    // Publishing is how demolishers come to know this pool; the tests never pass it to them.
    void OnCreate() override { Publish(this); }
    void UseFromPool(engine::Node* target, engine::Node* attacker) override {
        ++requests;
        lastTarget = target;
        lastAttacker = attacker;
    }
};

class PushTest : public CreatureTest {
protected:
    engine::PhysicsWorld world;
    PushTest() { world.Install(host.app); }

    // A creature with a push volume of radius 1 two levels below its root.
    PushComponent* AddPush(Creature& c) {
        // The sphere is made a trigger inside the build, before the finished volume takes part in
        // physics.
        scene.BeginBuild();
        engine::Node* node = scene.CreateNode("Push", c.food);
        auto* sphere = node->AddComponent<engine::SphereCollider>();
        sphere->isTrigger = true;
        PushComponent* push = node->AddComponent<PushComponent>();
        scene.EndBuild();
        return push;
    }
};

TEST_F(PushTest, OneStepMovesTheRootHorizontallyAwayAtItsSpeed) {
    Creature c = Make("pushed");
    PushComponent* push = AddPush(c);
    host.Step();
    c.move->MoveSpeed = 3.0f;  // after the computer creature's start-up slow-down
    // PushAwayFrom moves by one physics step, not by one frame.
    const float step = 3.0f * engine::Time::PhysicsDelta();
    struct Case {
        glm::vec3 other;  // relative to the root
        glm::vec3 moved;
    };
    // The direction (1, 1, 0) normalises to (0.707, 0.707, 0). Its vertical part is dropped
    // without rescaling the rest, so only 0.707 of a step is left.
    float diagonal = step / std::sqrt(2.0f);
    for (Case k : {Case{{1, 0, 0}, {-step, 0, 0}}, Case{{0, 0, -2}, {0, 0, step}},
                   Case{{1, 1, 0}, {-diagonal, 0, 0}},   // the vertical part slows it down
                   Case{{0, 1, 0}, {0, 0, 0}},           // straight above: no horizontal push
                   Case{{0, 0, 0}, {0, 0, 0}}}) {        // no direction at all: no NaN
        // Put back for each case, so that pushes do not add up.
        c.root->SetPosition({5, 0, 5});
        push->PushAwayFrom(glm::vec3(5, 0, 5) + k.other);
        glm::vec3 moved = c.root->Position() - glm::vec3(5, 0, 5);
        EXPECT_NEAR(moved.x, k.moved.x, 1e-5f) << k.other.x << "," << k.other.y << "," << k.other.z;
        EXPECT_NEAR(moved.y, 0.0f, 1e-6f);
        EXPECT_NEAR(moved.z, k.moved.z, 1e-5f);
        EXPECT_FALSE(std::isnan(moved.x));
    }
}

TEST_F(PushTest, TwoOverlappingCreaturesSlideApart) {
    Creature a = Make("a");
    Creature b = Make("b");
    a.move->MoveSpeed = b.move->MoveSpeed = 3.0f;
    AddPush(a);
    AddPush(b);
    // The roots are 0.4 apart with volumes of radius 1, so they overlap from the start.
    a.root->SetPosition({-0.2f, 0, 0});
    b.root->SetPosition({0.2f, 0, 0});
    host.Step(30);
    EXPECT_LT(a.root->Position().x, -0.5f);
    EXPECT_GT(b.root->Position().x, 0.5f);
    EXPECT_NEAR(a.root->Position().x, -b.root->Position().x, 1e-4f) << "pushed alike";
    // Both stand on the x axis, so nothing may push them along z.
    EXPECT_EQ(a.root->Position().z, 0.0f);
}

TEST_F(PushTest, FirstTouchesGoToTheDemolisherAtMostThreeAFrame) {
    RecordingPool* pool = scene.CreateNode("Pool")->AddComponent<RecordingPool>();
    Creature c = Make("smasher");
    auto* demolisher = c.root->AddComponent<DemolishComponent>();
    demolisher->targetTag = "Fence";
    demolisher->requiredSize = 2;
    std::vector<engine::Node*> fences;
    for (int k = 0; k < 4; ++k) {
        fences.push_back(scene.CreateNode("fence"));
        fences.back()->SetTag("Fence");
    }
    engine::Node* rock = scene.CreateNode("rock");
    host.Step();

    // canDemolish is still off, so this touch is dropped. It is not remembered either, since the
    // same fence counts again below.
    demolisher->AttemptDemolish(fences[0]);
    EXPECT_EQ(pool->requests, 0) << "not grown enough yet";
    demolisher->UpdateDemolish(1);
    EXPECT_FALSE(demolisher->canDemolish);
    demolisher->UpdateDemolish(2);
    demolisher->UpdateDemolish(0);
    EXPECT_TRUE(demolisher->canDemolish) << "never switches back off";

    // The rock goes first: if it used up one of the frame's three requests, only two fences would
    // get through.
    demolisher->AttemptDemolish(rock);
    for (engine::Node* fence : fences) demolisher->AttemptDemolish(fence);
    EXPECT_EQ(pool->requests, 3) << "other tags are ignored, a fourth touch is dropped";
    EXPECT_EQ(pool->lastTarget, fences[2]);
    EXPECT_EQ(pool->lastAttacker, c.root);
    host.Step();
    demolisher->AttemptDemolish(fences[3]);
    EXPECT_EQ(pool->requests, 4) << "a new frame, new requests";

    demolisher->targetTag.clear();
    engine::Node* untagged = scene.CreateNode("plain");
    untagged->SetTag("");
    host.Step();
    demolisher->AttemptDemolish(untagged);
    EXPECT_EQ(pool->requests, 4) << "an empty target tag smashes nothing";
}

TEST_F(PushTest, APushVolumeHandsItsContactsToTheDemolisherOnlyOnEntry) {
    RecordingPool* pool = scene.CreateNode("Pool")->AddComponent<RecordingPool>();
    Creature smasher = Make("smasher");
    auto* demolisher = smasher.root->AddComponent<DemolishComponent>();
    demolisher->targetTag = "Crate";
    // Switched on directly, so this test does not depend on growth.
    demolisher->canDemolish = true;
    AddPush(smasher);
    Creature plain = Make("plain");  // no demolisher: pushed, nothing else
    AddPush(plain);
    // The two pairs stand 30 apart along z, so neither creature can touch the other or the other's
    // crate.
    plain.root->SetPosition({0, 0, 30});
    engine::Node* crate = scene.CreateNode("crate");
    crate->SetTag("Crate");
    // Within the push volume's radius of 1, so contact begins as soon as physics runs.
    crate->SetPosition({0.5f, 0, 0});
    crate->AddComponent<engine::BoxCollider>();
    engine::Node* other = scene.CreateNode("crate2");
    other->SetTag("Crate");
    other->SetPosition({0.5f, 0, 30});
    other->AddComponent<engine::BoxCollider>();
    host.Step(10);
    // The contact lasts for several of the ten frames, yet only its beginning makes a request. The
    // second crate makes none, as its creature has no demolisher.
    EXPECT_EQ(pool->requests, 1);
    EXPECT_EQ(pool->lastTarget, crate);
    // The crate lies on the +x side, so the push goes towards -x.
    EXPECT_LT(plain.root->Position().x, 0.0f) << "still pushed";
}

}  // namespace
