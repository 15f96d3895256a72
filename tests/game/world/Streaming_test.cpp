/*
 * Checks how the world is filled around the moving callers and cleared behind them. Callers reach
 * chunks and points through overlaps; a reached point spawns one object of its kind and switches
 * itself off, and an object that leaves the range is switched off or destroyed. Some tests call
 * the point system or raise the exit event directly to look at one step, while others step the
 * host and let physics carry the calls.
 */
#include <gtest/gtest.h>

#include <cstdio>

#include "WorldFixture.h"
#include "engine/tween/Tween.h"
#include "game/world/CallerComponents.h"
#include "game/world/PointComponent.h"
#include "game/world/UnloadComponent.h"

using namespace world_test;
using Ostrel::EPointType;

namespace {

struct Streaming : WorldScene {
    // One chunk template and one template per kind, so each spawn is predictable by name and a
    // count cannot vary with the pick.
    void SetUp() override {
        game.ChunkList = {T("chunks/plain")};
        game.PointsData[EPointType::Food] = {T("spawn/berry")};
        game.PointsData[EPointType::Npcs] = {T("spawn/critter")};
    }
    struct Counts {
        size_t chunks;
        int spawns;
        size_t nodes;
    };
    Counts Count() const { return {LiveChunks().size(), LiveSpawns(), scene.NodeCount()}; }
};

// Walks the callers east at 6 units a second for five minutes of game time.
TEST_F(Streaming, WalkingOneWayForFiveMinutesKeepsChunksAndSpawnsBounded) {
    PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* callers = PlaceCallers({0, 0, 0});
    // Sixty frames a second for sixty seconds, so 3600 frames a minute and 18000 for the whole
    // walk.
    const int framesPerMinute = 60 * 60;
    Counts minute1{}, minute5{};
    size_t mostChunks = 0;
    for (int frame = 1; frame <= 5 * framesPerMinute; ++frame) {
        // The position is worked out from the frame number, not added up, so rounding errors do
        // not build up. 0.1 a frame is 6 units a second and ends near x = 1800.
        callers->SetPosition({float(frame) * 0.1f, 0, 0});
        host.Step();
        // Sampled once a second to keep the long loop cheap, so the maximum is that of the
        // samples.
        if (frame % 60 == 0) mostChunks = std::max(mostChunks, LiveChunks().size());
        if (frame == framesPerMinute) minute1 = Count();
    }
    minute5 = Count();
    std::printf("[ streaming ] after minute 1: %zu chunks, %d spawned objects, %zu nodes\n", minute1.chunks,
                minute1.spawns, minute1.nodes);
    std::printf("[ streaming ] after minute 5: %zu chunks, %d spawned objects, %zu nodes (at most %zu chunks)\n",
                minute5.chunks, minute5.spawns, minute5.nodes, mostChunks);
    EXPECT_GT(callers->Position().x, 1500.0f);
    // Only the chunks the object caller still overlaps live: at most four
    // columns of three under its 26-unit box, and the column filled ahead.
    EXPECT_LE(mostChunks, 15u);
    // A lower bound too, since a world that emptied itself would pass the upper one.
    EXPECT_GE(minute5.chunks, 6u);
    EXPECT_GT(minute5.spawns, 0);
    // Each chunk has two points, one for food and one for a creature, so 15 chunks allow at most
    // 30 spawns.
    EXPECT_LE(minute5.spawns, int(2 * mostChunks));
    // Nothing piles up between minute 1 and minute 5.
    EXPECT_LE(minute5.nodes, minute1.nodes + 20);
}

TEST_F(Streaming, APointSpawnsOnceFromItsOwnKindUnderItsParent) {
    // Placed away from the origin, so a spawn that mixed up local and world positions would land
    // visibly wrong.
    engine::Node* chunk = PlaceChunk("chunks/plain", {30, 0, 40});
    engine::Node* food = chunk->Find("FoodPoint");
    engine::Node* creature = chunk->Find("CreaturePoint");
    pointSystem->LoadPoint(food);
    pointSystem->LoadPoint(food);  // spawned already
    pointSystem->LoadPoint(creature);
    ASSERT_EQ(chunk->ChildCount(), 4);  // two points, the berry and the critter
    engine::Node* berry = chunk->GetChild(2);
    EXPECT_EQ(berry->Name(), "berry");
    EXPECT_NEAR(glm::distance(berry->Position(), food->Position()), 0.0f, 1e-4f);
    // Turned about the vertical only.
    EXPECT_NEAR(glm::length(berry->Up() - glm::vec3(0, 1, 0)), 0.0f, 1e-4f);
    // A used point is switched off, and that is also what tells it from one still waiting to
    // spawn.
    EXPECT_FALSE(food->ActiveSelf());
    EXPECT_FALSE(creature->ActiveSelf());
    EXPECT_EQ(chunk->GetChild(3)->Name(), "critter");
    // The wandering one leaves its chunk for "Environment/Other" on its first frame.
    host.Step();
    // The two points and the berry remain.
    EXPECT_EQ(chunk->ChildCount(), 3);
    ASSERT_EQ(other->ChildCount(), 1);
    engine::Node* critter = other->GetChild(0);
    EXPECT_EQ(critter->Name(), "critter");
    // Changing parents must not move the critter: it still stands where its point is.
    EXPECT_NEAR(glm::distance(critter->Position(), creature->Position()), 0.0f, 1e-4f);
}

TEST_F(Streaming, APointWhoseKindHasNoTemplatesStaysOnAndOtherVolumesAreIgnored) {
    engine::Node* chunk = PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* creature = chunk->Find("CreaturePoint");
    // Two ways to have nothing to spawn are tried: no entry for the kind at all, then an entry
    // with an empty list. Neither may use the point up.
    game.PointsData.erase(EPointType::Npcs);
    pointSystem->LoadPoint(creature);
    game.PointsData[EPointType::Npcs] = {};
    pointSystem->LoadPoint(creature);
    EXPECT_TRUE(creature->ActiveSelf());
    pointSystem->LoadPoint(chunk);  // a volume with no point on it
    pointSystem->LoadPoint(nullptr);
    // Just the two points: none of the calls so far spawned anything.
    EXPECT_EQ(chunk->ChildCount(), 2);
    // Tried again once the kind has templates.
    game.PointsData[EPointType::Npcs] = {T("spawn/berry")};
    pointSystem->LoadPoint(creature);
    EXPECT_FALSE(creature->ActiveSelf());
}

TEST_F(Streaming, TheCallerReachesPointsThroughPhysics) {
    engine::Node* chunk = PlaceChunk("chunks/plain", {0, 0, 0});
    // With no chunk templates to place, the two spawns counted below can only come from the chunk
    // placed by hand.
    game.ChunkList.clear();
    PlaceCallers({0, 0, 0});
    // A few frames let physics find the overlaps and report them to the point system; nothing here
    // calls LoadPoint itself.
    host.Step(3);
    EXPECT_FALSE(chunk->Find("FoodPoint")->ActiveSelf());
    EXPECT_FALSE(chunk->Find("CreaturePoint")->ActiveSelf());
    EXPECT_EQ(LiveSpawns(), 2);
}

TEST_F(Streaming, UnloadingSwitchesOffAndDestroysOnlyWhenAskedAndLeavesOthersAlone) {
    struct Case {
        bool unloadable;
        bool destroying;
        bool active;
        bool destroyed;
    };
    // An object without the unload component is left alone even when destroying is on; one with it
    // is always switched off, and destroyed only when asked.
    const Case cases[] = {
        {false, true, true, false},
        {true, false, false, false},
        {true, true, false, true},
    };
    for (const Case& c : cases) {
        engine::Node* n = scene.CreateNode("Thing");
        if (c.unloadable) n->AddComponent<Ostrel::UnloadComponent>();
        // The reference turns empty once the node is gone, which the raw pointer could not show.
        engine::Ref<engine::Node> ref(n);
        // A one-second move is still running when the object leaves, so the test can see whether
        // destroying also drops the tweens on it.
        engine::Tween::Move(n, glm::vec3(5, 0, 0), 1.0f);
        unloading->isDestroying = c.destroying;
        // Raised by hand, so the unloading is tested without physics or a real caller.
        Ostrel::ObjectCallerComponent::OnObjectExited.Raise(n, nullptr);
        EXPECT_EQ(n->ActiveSelf(), c.active);
        EXPECT_EQ(tweens.CountOn(n), c.destroyed ? 0 : 1);
        // The node can still be read right after the event; it is gone only after this frame, so
        // the reference is checked last.
        host.Step();
        EXPECT_EQ(!ref, c.destroyed);
    }
}

TEST_F(Streaming, AnIndependentObjectSwitchedOffBeforeItsFirstFrameStaysWhereItWasMade) {
    engine::Node* chunk = PlaceChunk("chunks/plain", {0, 0, 0});
    engine::Node* first = T("spawn/critter")->Instantiate(scene, chunk);
    engine::Node* second = T("spawn/critter")->Instantiate(scene, chunk);
    // Switched off before any frame has run, so the move to the shared parent, which happens on
    // the first frame, must not take place for this one.
    second->GetComponent<Ostrel::UnloadComponent>()->SetEnabled(false);
    host.Step();
    EXPECT_EQ(first->Parent(), other);
    EXPECT_EQ(second->Parent(), chunk);
}

TEST_F(Streaming, TheObjectCallerKeepsNoRotationHoweverItsParentTurns) {
    engine::Node* callers = PlaceCallers({0, 0, 0});
    // Turns the parent by 70 degrees, so a child that follows it and one that does not face
    // clearly different ways.
    callers->SetEulerAngles({0, 70, 0});
    host.Step();
    engine::Node* objectCaller = callers->Find("Object Caller");
    // The object caller still faces the world's forward axis, while the point caller below turns
    // with the parent; only the first one holds its rotation.
    EXPECT_NEAR(glm::length(objectCaller->Forward() - glm::vec3(0, 0, 1)), 0.0f, 1e-4f);
    EXPECT_NEAR(glm::length(callers->Find("Point Caller")->Forward() - callers->Forward()), 0.0f, 1e-4f);
}

}  // namespace
