/*
 * Tests the defeat and completed screens in the full game scene. A reset brings on the defeat,
 * where the tests look at what is drawn and then tap retry, which zeroes the progress, goes to
 * Loading and reloads the scene behind the fade. The completed screen is opened directly, and its
 * delayed button is followed frame by frame. The captured log shows whether repeated taps caused
 * forbidden or doubled state changes.
 */
#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/shared/Fading.h"
#include "game/shared/ResetSystem.h"
#include "game/data/ScriptableStage.h"
#include "engine/core/Log.h"
#include <algorithm>

using namespace Ostrel;

namespace {

struct EndOfStage : screens_test::ScreenScene {
    engine::LogCapture log;
};

TEST_F(EndOfStage, TheDefeatScreenShowsItsTitleOverAScrimAndItsRetryButton) {
    ResetSystem::i->ResetDeath();
    ASSERT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Defeated);
    const engine::UiDrawItem* title = DrawnText("DEFEATED");
    ASSERT_TRUE(title);
    ASSERT_TRUE(DrawnText("RETRY"));
    // The shared background dims the game under the panel.
    engine::Node* background = Find("UI/Background");
    ASSERT_TRUE(background->ActiveSelf());
    EXPECT_LT(background->GetComponent<engine::Image>()->Color().w, 1.0f);
    // The button is a rounded (sliced) pill in the palette's primary colour.
    auto* screen = UIManager::GetUIScreen<DefeatedScreenUI>();
    auto* image = screen->mainButton->GetComponent<engine::Image>();
    ASSERT_TRUE(image);
    EXPECT_TRUE(image->GetSprite());
    EXPECT_GT(image->slice, 0.0f);
    EXPECT_EQ(screen->mainButton->pressedColor, game.Asset<UiStyle>("ui/style")->PressedTint);
}

TEST_F(EndOfStage, RetryReplaysTheSameStageFromZeroBehindTheFadeHoweverOftenItIsTapped) {
    PlayerData& player = game.Player();
    const ScriptableStage* stage = player.CurrentStage;
    ASSERT_TRUE(stage);
    // Some progress to lose, so that the zero after the tap is a real reset and not the starting
    // value.
    player.CurrentProgress = 30.0f;
    ResetSystem::i->ResetDeath();
    auto* screen = UIManager::GetUIScreen<DefeatedScreenUI>();
    // Drops the lines written so far, so the checks below count only what the retry causes.
    log.Clear();
    Tap(screen->mainButton->GetNode());
    EXPECT_TRUE(player.IsSkippingMenu);
    EXPECT_EQ(player.CurrentProgress, 0.0f);
    EXPECT_EQ(player.MaximumProgress, 0.0f);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Loading);  // play stops under the cover
    Tap(screen->mainButton->GetNode());
    UIManager::OpenScreen(EGamestate::Defeated);  // even a screen opened again asks nothing while the fade waits
    Tap(screen->mainButton->GetNode());
    EXPECT_FALSE(log.Contains("Not allowed transition"));

    game.host.Step(62);  // the cover's second, the reload, the new scene's first frames
    PlayerData& next = game.Player();
    // The reload makes a new player record. From here on only the old one's address is used, not
    // its contents.
    EXPECT_NE(&next, &player);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);  // the menu was skipped
    EXPECT_FALSE(next.IsSkippingMenu);
    EXPECT_EQ(next.CurrentStage, stage);
    EXPECT_EQ(next.CurrentProgress, 0.0f);
    const std::vector<std::string> lines = log.Texts();
    // Three taps and a reopened screen must still lead to a single start of play; a second reload
    // in the queue would log this line again.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "State changed to Gameplay!"), 1)
        << ::testing::PrintToString(lines);
}

TEST_F(EndOfStage, TheCompletedButtonAppearsLateScalesInAndShowsTheRightPicture) {
    struct Case {
        bool isRestarting;
        const char* picture;
    } cases[] = {{true, "ui/icons/arrow"}, {false, "ui/icons/play"}};
    auto* screen = UIManager::GetUIScreen<CompletedScreenUI>();
    UIManager::OpenScreen(EGamestate::Completed);
    ASSERT_TRUE(DrawnText("STAGE CLEAR!"));
    for (const Case& c : cases) {
        // Both cases use the same button, so it is hidden again first and has to wait out the
        // delay anew.
        engine::Node* node = screen->RestartButton()->GetNode();
        node->SetActive(false);
        screen->ActivateRestartButton(c.isRestarting);
        // Stops six frames short of the delay. The eight frames after that end two past it, when
        // the button is active but still small.
        game.host.Step(int(CompletedScreenUI::kButtonDelaySeconds * 60.0f) - 6);
        EXPECT_FALSE(node->ActiveSelf()) << "still waiting";
        game.host.Step(8);
        ASSERT_TRUE(node->ActiveSelf());
        EXPECT_LT(node->LocalScale().x, 0.9f);  // growing in
        EXPECT_EQ(CompletedScreenUI::ImageOf(screen->RestartButton())->GetSprite(),
                  game.Asset<ImageAsset>(c.picture)->Sprite());
        // A second and a half, after which the scale must rest at 1 and not where the punch left
        // it.
        game.host.Step(90);  // scale-in and punch are over
        EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-4f);
    }
}

}  // namespace
