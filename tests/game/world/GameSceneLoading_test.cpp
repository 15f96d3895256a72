/*
 * Runs a whole game scene twice, through a first start and a restart that skips the menu, and
 * checks the player, its callers and the following camera after each. Look takes the facts from
 * the scene as it stands, so it must be called again after a restart.
 */
#include <gtest/gtest.h>

#include "engine/camera/VirtualCamera.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/GameData.h"
#include "game/shared/CallersComponent.h"
#include "game/world/PlayerLoadingSystem.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;

namespace {

struct Counted {
    int players;
    int callers;
    engine::Node* player;
    engine::Node* followed;
};

Counted Look(engine::Scene& scene) {
    // Both pointers stay null when no loader or no tagged camera is found.
    Counted c{int(scene.FindAll<PlayerComponent>().size()), int(scene.FindAll<CallersComponent>().size()), nullptr,
              nullptr};
    if (auto* loader = scene.FindFirst<PlayerLoadingSystem>()) c.player = loader->GetPlayer();
    // With several tagged cameras, the last one found decides.
    for (engine::VirtualCamera* camera : scene.FindAll<engine::VirtualCamera>())
        if (camera->GetNode()->CompareTag("Following")) c.followed = camera->follow.Get();
    return c;
}

// The game scene over the test content: the first launch walks Menu -> Loading ->
// Gameplay, and a restart that skips the menu (a retry) loads again in a fresh scene.
TEST(GameSceneLoading, EachLoadingSpawnsOnePlayerThatTheFollowingCameraFollows) {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun run(store);
    run.Start();
    for (const char* when : {"first start", "after a restart"}) {
        Counted c = Look(run.scene);
        EXPECT_EQ(c.players, 1) << when;
        EXPECT_EQ(c.callers, 1) << when;
        ASSERT_NE(c.player, nullptr) << when;
        // The player is known not to be null here, so two null pointers cannot pass as a match.
        EXPECT_EQ(c.followed, c.player) << when;
        EXPECT_NE(c.player->Find("Callers/Object Caller"), nullptr) << when;
        EXPECT_EQ(c.player->Position(), glm::vec3(0.0f)) << when;
        run.Player().IsSkippingMenu = true;
        run.Restart();
    }
}

}  // namespace
