/*
 * Checks how UIManager opens and closes the screens of a scene by their state key, and what that
 * does to the shared background image and to the elements a screen lists. Each test adds and
 * configures its screens first and then calls Start, when the manager registers them; after that
 * it works through the manager's static calls. The last test builds a screen from authored content
 * instead and reads its fields back.
 */
#include <gtest/gtest.h>

#include "FrameworkScene.h"
#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "game/data/DataTypes.h"
#include "game/framework/ImageAsset.h"
#include "game/framework/FrameworkTypes.h"

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

struct ScreenManager : ::testing::Test, FrameworkScene {
    engine::Image* background = nullptr;
    void SetUp() override {
        background = scene.CreateNode("Background", ui)->AddComponent<engine::Image>();
        manager->backgroundScreen = background;
        AddSetup(EGamestate::Menu, {});  // the installer needs its first state
    }
};

// Carries nothing but a name, which is how the tests tell which sprite the background shows.
engine::SpritePtr Image(const char* name) {
    auto s = std::make_shared<engine::Sprite>();
    s->name = name;
    return s;
}

}  // namespace

TEST_F(ScreenManager, OpeningAStateShowsOnlyItsScreenAndItsBackground) {
    UIScreen* menu = AddScreen(EGamestate::Menu);
    menu->useBackground = true;
    menu->backgroundSprite = Image("sky");
    menu->backgroundColor = {0.2f, 0.4f, 0.6f, 1.0f};
    UIScreen* play = AddScreen(EGamestate::Gameplay);
    Start();

    // Opened on its own first, so that opening Menu has a screen to close; otherwise the check
    // that play is closed would prove nothing.
    UIManager::OpenScreenAdditionaly(EGamestate::Gameplay);
    UIManager::OpenScreen(EGamestate::Menu);
    EXPECT_TRUE(menu->IsOpen());
    EXPECT_FALSE(play->IsOpen());
    EXPECT_TRUE(background->GetNode()->ActiveSelf());
    EXPECT_EQ(background->GetSprite()->name, "sky");
    EXPECT_EQ(background->Color(), glm::vec4(0.2f, 0.4f, 0.6f, 1.0f));

    UIManager::OpenScreen(EGamestate::Gameplay);
    // The play screen does not use the background, so the image is switched off and also reset to
    // no sprite and white. Nothing of the menu's look is left for the next screen.
    EXPECT_FALSE(background->GetNode()->ActiveSelf());
    EXPECT_EQ(background->GetSprite(), nullptr);
    EXPECT_EQ(background->Color(), glm::vec4(1.0f));

    // A key without a screen closes everything and leaves the background alone.
    UIManager::OpenScreen(EGamestate::Menu);
    // OpenScreen accepts a key without a screen, whereas OpenScreenAdditionaly and CloseScreen
    // throw std::out_of_range for one.
    UIManager::OpenScreen(EGamestate::Waiting);
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(background->GetNode()->ActiveSelf());
    EXPECT_EQ(background->GetSprite()->name, "sky");
}

TEST_F(ScreenManager, ElementListsActOnEveryOpenAndClose) {
    engine::Node* hud = scene.CreateNode("Hud");
    UIScreen* menu = AddScreen(EGamestate::Menu);
    UIScreen* play = AddScreen(EGamestate::Gameplay);
    menu->elementsToHideOnOpen = {hud};
    play->elementsToShowOnHide = {hud};
    Start();

    // The order decides the result: if menu opened before play closed, the element would end up
    // shown.
    UIManager::OpenScreen(EGamestate::Menu);  // play closes (shows hud), then menu opens (hides it)
    EXPECT_FALSE(hud->ActiveSelf());
    // There is no early exit for a screen that is already closed, so its lists act on repeated
    // closes as well.
    UIManager::CloseScreen(EGamestate::Gameplay);  // closing a closed screen still shows its elements
    EXPECT_TRUE(hud->ActiveSelf());
    UIManager::OpenScreen(EGamestate::Gameplay);  // menu was closed last-but-one; play's close re-shows
    EXPECT_TRUE(hud->ActiveSelf());
}

TEST_F(ScreenManager, LookupsFailOnMissingKeysAndClassesAndScreensSubscribeOnce) {
    // Overrides the hook to count its calls, and gives the lookup by class a type of its own to
    // find.
    struct Counting : UIScreen {
        int subscribed = 0;
        void Subscribe() override { ++subscribed; }
    };
    auto* counting = AddScreen<Counting>(EGamestate::Settings);
    UIScreen* plain = AddScreen(EGamestate::Menu);
    Start();

    EXPECT_EQ(counting->subscribed, 1);
    EXPECT_EQ(UIManager::GetUIScreen(EGamestate::Menu), plain);
    EXPECT_EQ(UIManager::GetUIScreen<Counting>(), counting);
    // Even though the plain screen is exactly a UIScreen, it can be found by key only; lookup by
    // class is for derived screens.
    EXPECT_THROW(UIManager::GetUIScreen<UIScreen>(), std::out_of_range);  // the base class is not registered
    EXPECT_THROW(UIManager::GetUIScreen(EGamestate::Loading), std::out_of_range);
    EXPECT_THROW(UIManager::OpenScreenAdditionaly(EGamestate::Loading), std::out_of_range);
    EXPECT_THROW(UIManager::CloseScreen(EGamestate::Loading), std::out_of_range);
}

TEST_F(ScreenManager, TwoScreensWithOneKeyFailWhenTheManagerStarts) {
    AddScreen(EGamestate::Menu);
    AddScreen(EGamestate::Menu);
    // Adding the second screen is accepted. The clash shows when the manager registers the
    // screens, since a key may stand for one screen only.
    EXPECT_THROW(Start(), std::logic_error);
}

TEST_F(ScreenManager, PreviewOpensOnlyTheChosenScreen) {
    UIScreen* menu = AddScreen(EGamestate::Menu);
    UIScreen* play = AddScreen(EGamestate::Gameplay);
    Start();
    // Leaves a screen open so that the preview has something to close.
    UIManager::OpenScreen(EGamestate::Menu);
    manager->previewScreen = EGamestate::Gameplay;
    manager->ShowPreview();
    EXPECT_FALSE(menu->IsOpen());
    EXPECT_TRUE(play->IsOpen());
    manager->HidePreview();
    EXPECT_FALSE(play->IsOpen());
    // The key is looked up when the preview is shown, so a choice without a screen can be set but
    // not previewed.
    manager->previewScreen = EGamestate::Loading;
    EXPECT_THROW(manager->ShowPreview(), std::out_of_range);
}

TEST(ScreenContent, ScreenIsAuthoredWithItsKeyAndBackgroundImage) {
    RegisterFrameworkTypes();
    RegisterDataTypes();
    engine::Assets assets("");
    assets.AddText("images/sky", R"({"type": "Image", "Icon": "star"})");
    // The key is written by its name, and the child Root is authored inactive, which is why the
    // new screen counts as closed.
    assets.AddText("templates/menu_screen", R"({"type": "Template", "components": [
        {"type": "UIScreen", "Type": "Settings", "useBackground": true, "backgroundSprite": "images/sky",
         "backgroundColor": "#336699"}],
        "children": [{"name": "Root", "active": false}]})");
    // The message is evaluated only when the check fails, so front() is not called on an empty
    // error list.
    ASSERT_TRUE(assets.Resolve()) << assets.Errors().front().Text();
    testing_support::HeadlessApp host;
    auto* screen = assets.Find<engine::Template>("templates/menu_screen")
                       ->Instantiate(host.Scene())
                       ->GetComponent<UIScreen>();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Type(), EGamestate::Settings);
    ASSERT_NE(screen->BackgroundSprite(), nullptr);
    // The screen holds the very sprite of the image asset, not one that merely looks the same.
    EXPECT_EQ(screen->BackgroundSprite(), assets.Find<ImageAsset>("images/sky")->Sprite());
    EXPECT_FALSE(screen->IsOpen());
}
