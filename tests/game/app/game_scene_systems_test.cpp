#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/storage/MemoryPrefStore.h"
#include "game/shared/VibrationsSystem.h"
#include "game/shared/ResetSystem.h"
#include "support/GameSceneRun.h"

using namespace Ostrel;

namespace {

// The player record, the haptics gate and the death reset in the game scene.
struct GameSceneSystems : ::testing::Test {
    engine::MemoryPrefStore store;
    testing_support::GameSceneRun game{store};
    engine::RecordingHaptics haptics;
    engine::LogCapture log;
    void SetUp() override { game.Start(); }
};

// Each system publishes the scene's one instance of itself: the death reset
// as soon as the scene is made, the haptics gate once its state has
// initialised it, which is at start-up.
TEST(GameSceneSystemsStartUp, EachSystemIsPublishedAtItsMomentAsTheScenesOneInstance) {
    struct Case {
        const char* name;
        std::function<engine::Component*()> published;
        std::function<engine::Component*(engine::Scene&)> inScene;
        bool onCreation;
    };
    const Case cases[] = {
        {"ResetSystem", [] { return ResetSystem::i.Get(); },
         [](engine::Scene& s) -> engine::Component* { return s.FindFirst<ResetSystem>(); }, true},
        {"VibrationsSystem", [] { return VibrationsSystem::i.Get(); },
         [](engine::Scene& s) -> engine::Component* { return s.FindFirst<VibrationsSystem>(); }, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        engine::MemoryPrefStore store;
        testing_support::GameSceneRun game{store};
        game.scene.Build(0);
        EXPECT_EQ(c.published() != nullptr, c.onCreation);
        game.host.Step();
        EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
        ASSERT_NE(c.published(), nullptr);
        EXPECT_EQ(c.published(), c.inScene(game.scene));
    }
}

TEST_F(GameSceneSystems, TheGateReadsTheInstallersRecordAndBothSitInSharedBeforeEveryMainState) {
    ASSERT_TRUE(VibrationsSystem::i);
    ASSERT_TRUE(ResetSystem::i);
    // The gate reads the installer's record.
    VibrationsSystem::i->Vibrate(4);
    game.Player().IsHapticsEnabled = false;
    VibrationsSystem::i->Vibrate(4);
    EXPECT_EQ(haptics.played, std::vector<int>{4});
    // They sit in Shared, which runs before every main state.
    for (GameSystem* system : {static_cast<GameSystem*>(VibrationsSystem::i.Get()),
                               static_cast<GameSystem*>(ResetSystem::i.Get())})
        EXPECT_EQ(system->GetNode()->Parent()->Name(), "Shared");
    for (const auto& state : Bootstrap::gameStates) {
        if (state->StatesIncludingSubstates().size() == 1) continue;  // a substate
        bool shared = false;
        for (GameState* s : state->StatesIncludingSubstates()) shared |= s->Type() == EGamestate::Shared;
        EXPECT_TRUE(shared) << ToString(state->Type());
    }
}

TEST_F(GameSceneSystems, DeathDuringGameplayEntersDefeatedSavesAndBuzzes) {
    game.Player().CurrentProgress = 30.0f;
    ResetSystem::i->ResetDeath();
    ResetSystem::i->ResetDeath();
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    EXPECT_EQ(game.Player().CurrentProgress, 0.0f);  // the installer's record
    EXPECT_EQ(haptics.played, (std::vector<int>{3, 3}));
    EXPECT_NE(store.GetString("saveKey").find(R"("CurrentProgress":0.0)"), std::string::npos);
    for (const auto& line : log.Lines()) EXPECT_NE(line.level, engine::LogLevel::Error) << line.text;

    game.Player().IsHapticsEnabled = false;
    game.Restart();  // the new scene's gate reads the new record
    ASSERT_TRUE(VibrationsSystem::i);
    VibrationsSystem::i->Vibrate(1);
    EXPECT_EQ(haptics.played.size(), 2u);
}

}  // namespace
