#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/shared/Fading.h"
#include "game/shared/ResetSystem.h"

using namespace Ostrel;

namespace {

struct EndOfStage : screens_test::ScreenScene {
    int retries = 0;
    engine::Subscription retry = DefeatedScreenUI::OnRetryRequested.Subscribe([this] { ++retries; });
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

TEST_F(EndOfStage, ATapOnRetryAsksOnceHoweverOftenItIsTapped) {
    ResetSystem::i->ResetDeath();
    auto* screen = UIManager::GetUIScreen<DefeatedScreenUI>();
    Tap(screen->mainButton->GetNode());
    EXPECT_EQ(retries, 1);
    Tap(screen->mainButton->GetNode());
    EXPECT_EQ(retries, 1);
    // A new defeat is a new chance.
    UIManager::OpenScreen(EGamestate::Defeated);
    Tap(screen->mainButton->GetNode());
    EXPECT_EQ(retries, 2);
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
        engine::Node* node = screen->RestartButton()->GetNode();
        node->SetActive(false);
        screen->ActivateRestartButton(c.isRestarting);
        game.host.Step(int(CompletedScreenUI::kButtonDelaySeconds * 60.0f) - 6);
        EXPECT_FALSE(node->ActiveSelf()) << "still waiting";
        game.host.Step(8);
        ASSERT_TRUE(node->ActiveSelf());
        EXPECT_LT(node->LocalScale().x, 0.9f);  // growing in
        EXPECT_EQ(CompletedScreenUI::ImageOf(screen->RestartButton())->GetSprite(),
                  game.Asset<ImageAsset>(c.picture)->Sprite());
        game.host.Step(90);  // scale-in and punch are over
        EXPECT_NEAR(node->LocalScale().x, 1.0f, 1e-4f);
    }
}

}  // namespace
