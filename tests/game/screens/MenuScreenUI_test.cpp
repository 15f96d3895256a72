/*
 * Tests the world menu and the frame-rate readout. The menu is filled through Initialize with a
 * list of worlds and the progress made, which produces one card per world in a snapping list.
 * Taps, swipes and SelectButton then move that list, and the menu reports the centred panel and
 * the clicked card through its events. The readout is checked both as a plain function of the
 * frame time and as text written while its screen is closed.
 */
#include <gtest/gtest.h>

#include "ScreenScene.h"
#include "game/data/ScriptableTheme.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/screens/FramerateScreenUI.h"
#include "game/screens/MenuScreenUI.h"

using namespace Ostrel;

namespace {

struct MenuScreen : screens_test::ScreenScene {
    MenuScreenUI* menu = nullptr;
    ScriptableTheme* meadow = nullptr;
    ScriptableTheme* tundra = nullptr;
    void SetUp() override {
        ScreenScene::SetUp();
        menu = UIManager::GetUIScreen<MenuScreenUI>();
        meadow = game.Asset<ScriptableTheme>("worlds/meadow");
        tundra = game.Asset<ScriptableTheme>("worlds/tundra");
        UIManager::OpenScreen(EGamestate::Menu);
    }
};

TEST_F(MenuScreen, EachWorldShowsItsOpenUnlockingOrLockedLook) {
    // A third world reuses the meadow asset: the list takes what it is given.
    menu->Initialize({meadow, tundra, meadow}, 0, 1, 8);
    ASSERT_EQ(menu->Buttons().size(), 3u);
    ASSERT_EQ(menu->scrollSnap->PanelCount(), 3);
    // The middle world has 1 of 8 stages done, which is 12.5 percent: the fill keeps the exact
    // 0.125 while the caption rounds to 12%.
    struct Case {
        const char* caption;
        float fill;
    } cases[] = {{"", 1.0f}, {"12%", 0.125f}, {"LOCKED", 0.0f}};  // locked keeps the template's fill
    for (int i = 0; i < 3; ++i) {
        WorldButtonUI* b = menu->Buttons()[size_t(i)].Get();
        ASSERT_TRUE(b);
        EXPECT_EQ(b->GetWorldNumber(), i);
        ASSERT_TRUE(b->GetMainText());
        EXPECT_EQ(b->GetMainText()->GetText(), cases[i].caption) << "world " << i;
        EXPECT_FLOAT_EQ(b->fillerImage->FillAmount(), cases[i].fill) << "world " << i;
        // All three looks use the same two pictures, so only the caption and the fill tell open,
        // unlocking and locked apart.
        EXPECT_EQ(b->GetMainImage()->GetSprite(), b->GetWorld()->LockedSprite->Sprite());
        EXPECT_EQ(b->fillerImage->GetSprite(), b->GetWorld()->UnlockedSprite->Sprite());
    }
    // The world's name is on its card, and the centred card is drawn.
    EXPECT_TRUE(DrawnText("Meadow"));
}

TEST_F(MenuScreen, PercentagesRoundHalvesToEvenAndAWorldWithoutStagesShowsNothingDone) {
    // The halves show the rounding: 12.5 goes down to 12 and 62.5 to 62, but 37.5 goes up to 38,
    // to the even number each time. With 0 of 0 the result must be zero and not a division by
    // nothing.
    struct Case {
        int cur, max;
        const char* text;
        float fill;
    } cases[] = {{1, 8, "12%", 0.125f}, {3, 8, "38%", 0.375f}, {5, 8, "62%", 0.625f}, {1, 3, "33%", 1.0f / 3.0f},
                 {0, 0, "0%", 0.0f},    {0, 4, "0%", 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(MenuScreenUI::PercentText(c.cur, c.max), c.text) << c.cur << " of " << c.max;
        EXPECT_FLOAT_EQ(MenuScreenUI::ProgressFraction(c.cur, c.max), c.fill) << c.cur << " of " << c.max;
    }
}

TEST_F(MenuScreen, WithoutWorldsOnlyTheListIsFollowed) {
    int centred = -1;
    auto sub = menu->OnPanelCentered.Subscribe([&](int i) { centred = i; });
    menu->Initialize({}, 0, 0, 1);
    EXPECT_TRUE(menu->Buttons().empty());
    EXPECT_EQ(menu->scrollSnap->PanelCount(), 0);
    // Raised by hand, as an empty list has no panel to centre. The menu passes on the first number
    // even though it has no card 2.
    menu->scrollSnap->onPanelCentered.Raise(2, 0);
    EXPECT_EQ(centred, 2);
}

TEST_F(MenuScreen, ATapOnTheCentredCardReportsItsButtonAndSelectingReportsThePanel) {
    menu->Initialize({meadow, tundra}, 1, 0, 1);
    std::vector<int> centred;
    std::vector<WorldButtonUI*> clicked;
    auto a = menu->OnPanelCentered.Subscribe([&](int i) { centred.push_back(i); });
    auto b = menu->OnButtonClicked.Subscribe([&](WorldButtonUI* w) { clicked.push_back(w); });

    menu->SelectButton(1);
    // Reported at once, before a frame has run and so before the list has moved.
    EXPECT_EQ(centred, std::vector<int>{1});
    // The tap below goes to where the card is on the screen, so the glide has to finish first.
    for (int i = 0; i < 60; ++i) game.host.Step();  // the list glides there
    Tap(menu->scrollSnap->Panel(1));
    ASSERT_EQ(clicked.size(), 1u);
    EXPECT_EQ(clicked[0]->GetWorldNumber(), 1);
    menu->SelectButton(1);  // already centred: no second report
    EXPECT_EQ(centred.size(), 1u);
}

TEST_F(MenuScreen, ASwipeOverACardMovesTheListToTheNextWorld) {
    menu->Initialize({meadow, tundra}, 0, 1, 2);
    std::vector<int> centred;
    auto a = menu->OnPanelCentered.Subscribe([&](int i) { centred.push_back(i); });
    Draw();
    // Taken after a draw, so the drag starts from the middle of the card as it is laid out now. It
    // then goes 500 units to the left in 0.3 seconds.
    glm::vec2 at = engine::UiRect::PlacementOf(menu->scrollSnap->Panel(0)).Center();
    std::string error;
    auto script = engine::InputScript::Parse(
        "{\"events\": [{\"time\": 0.0, \"type\": \"drag\", \"from\": [" + std::to_string(at.x) + ", " +
            std::to_string(at.y) + "], \"to\": [" + std::to_string(at.x - 500.0f) + ", " + std::to_string(at.y) +
            "], \"duration\": 0.3}]}",
        "swipe", error);
    ASSERT_TRUE(script) << error;
    input.Play(std::move(*script));
    // The drag takes 18 of these frames, and the other 22 let the list settle on the next card.
    game.host.Step(40);
    EXPECT_EQ(centred, std::vector<int>{1});
    EXPECT_EQ(menu->scrollSnap->CenteredPanel(), 1);
}

TEST(FrameRate, TheReadoutIsTheRoundedRateAndAFrameOfNoTimeKeepsTheLastOne) {
    // A frame of 0.016 seconds is a rate of about 62.5 and reads 62. Empty text means no usable
    // rate: that holds for zero and negative times, and for 1e-12, whose rate of a million million
    // would overflow a 32-bit int.
    struct Case {
        float delta;
        const char* text;
    } cases[] = {{1.0f / 60.0f, "60"}, {1.0f / 30.0f, "30"}, {0.016f, "62"}, {0.0f, ""}, {-1.0f, ""}, {1e-12f, ""}};
    for (const Case& c : cases) EXPECT_EQ(FramerateScreenUI::RateText(c.delta), c.text) << c.delta;
}

TEST_F(MenuScreen, TheFrameRateIsWrittenEveryFrameEvenWhileItsScreenIsClosed) {
    auto& rate = *UIManager::GetUIScreen<FramerateScreenUI>();
    // Makes sure the screen really is closed, as otherwise the text below would prove nothing
    // about closed screens.
    ASSERT_FALSE(rate.IsOpen());  // gameplay: the overlay belongs to the menu
    game.host.Step();
    ASSERT_TRUE(rate.mainText);
    EXPECT_EQ(rate.mainText->GetText(), "60");
}

}  // namespace
