#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "engine/platform/Haptics.h"
#include "game/framework/PlayerData.h"
#include "game/screens/SettingsSystem.h"

using namespace Ostrel;

namespace {

struct Settings : screens_test::ScreenScene {
    engine::RecordingHaptics haptics;
    SettingsScreenUI* screen = nullptr;
    void SetUp() override {
        ScreenScene::SetUp();
        screen = UIManager::GetUIScreen<SettingsScreenUI>();
        UIManager::OpenScreen(EGamestate::Menu);
        UIManager::OpenScreenAdditionaly(EGamestate::Settings);
    }
    bool OnLook() const { return screen->hapticsButton->GetNode()->Children()[1]->ActiveSelf(); }
    bool OffLook() const { return screen->hapticsButton->GetNode()->Children()[0]->ActiveSelf(); }
    bool SavedOn() const { return store.GetString("saveKey").find(R"("IsHapticsEnabled":true)") != std::string::npos; }
};

TEST_F(Settings, EachPressFlipsSavesRedrawsAndBuzzesOnlyWhenTurnedOn) {
    ASSERT_TRUE(SettingsSystem::i);
    ASSERT_TRUE(game.Player().IsHapticsEnabled);
    EXPECT_TRUE(OnLook());  // drawn from the record when the menu started
    struct Step {
        bool on;
        size_t haptics;
    } steps[] = {{false, 0}, {true, 1}, {false, 1}};
    for (const Step& s : steps) {
        Tap(screen->hapticsButton->GetNode());
        EXPECT_EQ(game.Player().IsHapticsEnabled, s.on);
        EXPECT_EQ(SavedOn(), s.on);
        EXPECT_EQ(OnLook(), s.on);
        EXPECT_EQ(OffLook(), !s.on);
        EXPECT_EQ(haptics.played.size(), s.haptics);
    }
    EXPECT_EQ(haptics.played, std::vector<int>{1});  // the success haptic
}

TEST_F(Settings, OnePressTogglesOnceHoweverOftenTheScreenOpensOrTheSystemInitialises) {
    for (int i = 0; i < 3; ++i) {
        UIManager::CloseScreen(EGamestate::Settings);
        UIManager::OpenScreenAdditionaly(EGamestate::Settings);
        SettingsSystem::i->OnInit();
    }
    Tap(screen->hapticsButton->GetNode());
    EXPECT_FALSE(game.Player().IsHapticsEnabled);
}

TEST_F(Settings, AReloadLeavesNoListenerOfTheOldSceneOnTheSettingsEvent) {
    game.Restart();
    game.host.Step(40);
    screen = UIManager::GetUIScreen<SettingsScreenUI>();
    UIManager::OpenScreen(EGamestate::Menu);
    UIManager::OpenScreenAdditionaly(EGamestate::Settings);
    SettingsSystem::OnSettingsChanged.Raise(false);  // would reach the destroyed screen otherwise
    EXPECT_TRUE(OffLook());
    Tap(screen->hapticsButton->GetNode());  // on -> off, once
    EXPECT_FALSE(game.Player().IsHapticsEnabled);
    EXPECT_FALSE(SavedOn());
    Tap(screen->hapticsButton->GetNode());
    EXPECT_TRUE(game.Player().IsHapticsEnabled);
    EXPECT_TRUE(OnLook());
}

}  // namespace
