// The bot over the evolution map, in-process on the game's own content: it
// plays the first stage, chooses a form on the map with taps and plays on
// into the next stage with it.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Log.h"

#include "game/evolution_map/MapRun.h"
#include "tools/bot/AutoplayBot.h"

using namespace Ostrel;

namespace {

constexpr int kFrameBound = 60 * 60 * 4;  // four minutes of play at 60 frames a second

TEST(BotOnTheMap, PlaysTheFirstStageAndChoosesItsWayIntoTheSecond) {
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        map_test::MapRun run("bot_map_" + std::to_string(seed), map_test::SaveOfFirstStart());
        auto owned = std::make_unique<AutoplayBot>(seed);
        const AutoplayBot* bot = owned.get();
        run.modules.input.Drive(std::move(owned));

        // Into the second stage: a form chosen and the game back in play after the reload.
        int frames = 0;
        auto inSecondStage = [&] {
            return bot->GetTally().forms.size() == 1 && Bootstrap::currentState &&
                   Bootstrap::GetCurrentGamestate() == EGamestate::Gameplay;
        };
        while (frames < kFrameBound && !inSecondStage()) {
            run.host.Step(30);
            frames += 30;
        }
        ASSERT_LT(frames, kFrameBound) << bot->Summary();
        EXPECT_EQ(bot->GetTally().stagesCompleted, 1) << bot->Summary();
        const std::string form = bot->GetTally().forms[0];

        nlohmann::json saved = run.Saved();
        EXPECT_EQ(saved["CurrentStage"], "stages/meadow_1");
        EXPECT_EQ(saved["PlayerCreature"], form);
        EXPECT_NE(form, "creatures/omnivore_mouse") << "a form of the next column, not the current one";
        EXPECT_EQ(saved["CurrentProgress"], 0.0);
        EXPECT_EQ(saved["LevelsTotal"], 1);
        engine::Node* player = run.Player();
        ASSERT_NE(player, nullptr);
        EXPECT_EQ(player->GetComponent<EvolutionComponent>()->GetPoints(), 0.0f) << "the new stage starts empty";
    }
}

}  // namespace

namespace {

// A world's last stage offers nothing to choose: the bot takes the completed
// screen's button, then the results' play again; the new playthrough opens on
// the menu, where it plays the world again from its first stage.
TEST(BotOnTheMap, AtTheWorldsEndTakesTheResultsIntoANewPlaythrough) {
    map_test::MapRun run("bot_map_last", map_test::SaveOfLastStage());
    engine::LogCapture log;
    run.modules.input.Drive(std::make_unique<AutoplayBot>(9));
    run.Seconds(1.5f);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    run.FillStage();
    bool sawResults = false;
    for (int frames = 0; frames < 60 * 30 && !log.Contains("Increasing playthrough count"); frames += 10) {
        run.host.Step(10);
        sawResults = sawResults || Bootstrap::GetCurrentGamestate() == EGamestate::ResultsTree;
    }
    EXPECT_TRUE(sawResults);
    ASSERT_TRUE(log.Contains("Increasing playthrough count, total count is: 1"));
    for (int frames = 0; frames < 60 * 10 && Bootstrap::GetCurrentGamestate() != EGamestate::Gameplay; frames += 10)
        run.host.Step(10);
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    nlohmann::json saved = run.Saved();
    EXPECT_EQ(saved["CurrentStage"], "stages/taiga_0");  // the menu opens on the last world played
    EXPECT_EQ(saved["LevelsTotal"], 10);
}

}  // namespace
