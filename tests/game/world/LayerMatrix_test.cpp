#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"

namespace {

// The game's own matrix: a trigger that meets a layer it does not act on
// either does nothing useful or does harm (the object caller unloading the
// player, a mouth biting the ground).
TEST(LayerMatrix, EachTriggerOfTheGameMeetsOnlyWhatItActsOn) {
    engine::Assets& assets = testing_support::GameContent();
    ASSERT_TRUE(assets.Errors().empty()) << testing_support::ErrorsOf(assets);
    auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId);
    ASSERT_NE(settings, nullptr);
    engine::PhysicsWorld world;
    settings->ApplyTo(world);

    enum { Default = 0, Food = 8, Eaters = 9, Vision = 10, Push = 11, Obstacles = 12, Demolishables = 13,
           Projectiles = 14, Hiring = 15, Creatures = 16, Player = 18, ChunkCaller = 19, PointCaller = 20,
           ObjectCaller = 21, Chunks = 22, Points = 23 };
    struct Case {
        int trigger;
        uint32_t meets;
    };
    auto bits = [](std::initializer_list<int> layers) {
        uint32_t m = 0;
        for (int l : layers) m |= engine::LayerBit(l);
        return m;
    };
    const Case cases[] = {
        {Eaters, bits({Food})},
        {Vision, bits({Food})},
        {Push, bits({Push, Obstacles, Demolishables})},  // creatures apart, props smashed
        {Projectiles, bits({Food, Chunks})},
        {Hiring, bits({Creatures})},
        {ChunkCaller, bits({Chunks})},
        {PointCaller, bits({Points})},
        {ObjectCaller, bits({Chunks, Creatures})},  // never the player
        {Points, bits({PointCaller})},
    };
    for (const Case& c : cases) EXPECT_EQ(world.CollisionMask(c.trigger), c.meets) << "layer " << c.trigger;
    // What stands on the ground.
    for (int body : {Default, Creatures, Player}) EXPECT_TRUE(world.LayersCollide(body, Chunks)) << body;
}

}  // namespace
