#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "engine/core/Log.h"
#include "game/shared/Fading.h"

using namespace Ostrel;

namespace {

// Stands in for the menu: notes when the fade takes the menu away.
struct MenuStandIn : GameSystem, IMenuObjectsOwner {
    int removed = 0;
    void RemoveMenuObjects() override { ++removed; }
};

struct Fade : screens_test::ScreenScene {
    engine::LogCapture log;
    int saves = 0;
    engine::Subscription saving;
    void SetUp() override {
        ScreenScene::SetUp();
        saving = Bootstrap::OnSaveEvent.Subscribe([this] { ++saves; });
    }
    engine::Node* Cover() const { return Find("Fade/Fader/Cover"); }
    float CoverAlpha() const { return Cover()->GetComponent<engine::Image>()->Color().w; }
    bool Covering() const { return Cover()->ActiveInHierarchy() && CoverAlpha() > 0.0f; }
    void Seconds(float s) { game.host.Step(int(s * 60.0f + 0.5f)); }
};

TEST_F(Fade, EverySceneStartsCoveredAndLiftsTheCover) {
    ASSERT_TRUE(Fading::i);
    EXPECT_FALSE(Cover()->ActiveSelf());  // lifted since the start
    game.Restart();
    EXPECT_TRUE(Covering());
    EXPECT_GT(CoverAlpha(), 0.5f);
    Seconds(0.6f);
    EXPECT_FALSE(Cover()->ActiveSelf());
    // While it lifts it blocks taps; once gone it blocks nothing.
    Draw();
    EXPECT_NE(engine::UiModule::ControlAt({540, 1170}), Cover());
}

TEST_F(Fade, ARestartCoversEntersLoadingAtOnceAndReloadsOneSecondLater) {
    Fading* first = Fading::i.Get();
    engine::Ref<Fading> before = Fading::i;  // a new scene may reuse the old one's memory
    first->GameRestart();
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Loading);
    Seconds(0.5f);
    EXPECT_TRUE(Covering());
    EXPECT_FLOAT_EQ(CoverAlpha(), 1.0f);  // complete well within the second
    first->GameRestart();  // a second request while the first waits
    Seconds(0.45f);
    EXPECT_TRUE(before);  // not reloaded yet
    Seconds(0.1f);
    game.host.Step(2);
    ASSERT_TRUE(Fading::i);
    EXPECT_FALSE(before);  // a new scene, with its own cover
    EXPECT_FALSE(log.Contains("Not allowed transition"));
    EXPECT_GE(saves, 1);  // the reload saves first
}

TEST_F(Fade, AStartUpKeepsTheMenuUnderTheCoverForASecondThenPlays) {
    engine::Node* node = game.scene.CreateNode("MenuStandIn");
    auto* menu = node->AddComponent<MenuStandIn>();
    Bootstrap::systems.Add(menu);
    log.Clear();
    Fading::i->GameStartup();
    Fading::i->GameStartup();  // a second tap changes nothing
    Seconds(0.9f);
    EXPECT_TRUE(Covering());
    EXPECT_EQ(menu->removed, 0);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);  // untouched so far
    EXPECT_EQ(saves, 0);
    Seconds(0.15f);
    EXPECT_EQ(menu->removed, 1);
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
    EXPECT_EQ(Bootstrap::GetLastGamestate(), EGamestate::Loading);  // through Loading
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(log.Count("State changed to Loading!"), 1);
    Seconds(0.6f);
    EXPECT_FALSE(Cover()->ActiveSelf());  // uncovered
    EXPECT_FALSE(Fading::i->Busy());
}

}  // namespace
