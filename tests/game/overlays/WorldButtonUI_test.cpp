/*
 * Checks a world button built from its UI template: how its two pictures are layered and filled,
 * when its caption is written, and how it moves in answer to a tap. The fixture puts a fresh card
 * on a canvas in a headless app, and the tests call the button directly and step frames by hand.
 * Results are read back from the UI draw list or from the anchored position of the button's rect.
 */
#include <gtest/gtest.h>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/draw2d/UiDrawList.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "game/data/ScriptableTheme.h"
#include "game/overlays/WorldButtonUI.h"
#include "support/HeadlessApp.h"
#include "support/TestContent.h"

using namespace Ostrel;

namespace {

// One card of the game's world button template on a canvas.
struct WorldButton : ::testing::Test, testing_support::TestContent {
    // Declared ahead of the tween manager, which is built from its app and so has to be destroyed
    // first.
    testing_support::HeadlessApp host;
    engine::TweenManager tweens{host.app};
    engine::Node* card = nullptr;
    WorldButtonUI* button = nullptr;
    ScriptableTheme* meadow = Get<ScriptableTheme>("worlds/meadow");

    void SetUp() override {
        engine::Node* canvas = host.Scene().CreateNode("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* tmpl = Get<engine::Template>("templates/ui/world_button");
        ASSERT_TRUE(tmpl);
        card = tmpl->Instantiate(host.Scene(), canvas);
        button = card->GetComponentInChildren<WorldButtonUI>();
        ASSERT_TRUE(button);
    }
    glm::vec2 Rest() const { return button->GetComponent<engine::UiRect>()->AnchoredPosition(); }
};

TEST_F(WorldButton, TheUnlockedPictureIsFilledOverTheLockedOne) {
    button->SetWorld(meadow);
    button->SetFiller(0.5f);
    engine::UiModule::BuildDrawList(engine::UiDrawList::Current());
    const auto& items = engine::UiDrawList::Current().items;
    // -1 stands for a picture not found. The check on locked rules that out, and unlocked being
    // greater then proves that both were drawn.
    int locked = -1, unlocked = -1;
    for (int i = 0; i < int(items.size()); ++i) {
        if (items[size_t(i)].sprite == meadow->LockedSprite->Sprite()) locked = i;
        if (items[size_t(i)].sprite == meadow->UnlockedSprite->Sprite()) unlocked = i;
    }
    ASSERT_GE(locked, 0);
    ASSERT_GT(unlocked, locked);  // drawn after, so over it
    EXPECT_EQ(items[size_t(unlocked)].fill, engine::UiFill::Vertical);
    EXPECT_FLOAT_EQ(items[size_t(unlocked)].fillAmount, 0.5f);
    // Both pictures cover the same rect.
    EXPECT_EQ(items[size_t(unlocked)].min, items[size_t(locked)].min);
    EXPECT_EQ(items[size_t(unlocked)].max, items[size_t(locked)].max);
    EXPECT_EQ(button->GetButton(), card->GetComponent<engine::Button>());  // the whole card is the control
}

TEST_F(WorldButton, ACaptionIsWrittenWhenThereIsOneAndIgnoredWithout) {
    button->SetMainText("LOCKED");
    ASSERT_TRUE(button->GetMainText());
    EXPECT_EQ(button->GetMainText()->GetText(), "LOCKED");

    // A node made without the template has no caption or pictures, so these calls have to pass
    // quietly over what is missing.
    engine::Node* bare = host.Scene().CreateNode("Bare");
    auto* plain = bare->AddComponent<WorldButtonUI>();
    EXPECT_NO_THROW(plain->SetMainText("LOCKED"));
    EXPECT_FALSE(plain->GetMainText());
    EXPECT_NO_THROW(plain->SetWorld(meadow));
    EXPECT_NO_THROW(plain->ButtonFeedback(false));
}

TEST_F(WorldButton, ASecondTapStartsItsAnswerFromRest) {
    const glm::vec2 rest = Rest();
    button->ButtonFeedback(false);
    host.Step(5);
    ASSERT_NE(Rest(), rest);  // shaking
    button->ButtonFeedback(false);
    // Read with no frame stepped since the tap, so the rewind has to happen inside the call
    // itself.
    EXPECT_EQ(Rest(), rest);  // rewound before the new shake
    EXPECT_EQ(engine::Tween::CountOn(button->GetNode()), 1);
    host.Step(int(WorldButtonUI::kFeedbackSeconds * 60.0f) + 5);
    EXPECT_EQ(Rest(), rest);
}

TEST_F(WorldButton, AHopMovesUpAndAShakeSideways) {
    struct Case {
        bool positive;
        bool sideways;
    } cases[] = {{true, false}, {false, true}};
    for (const Case& c : cases) {
        // Read anew for each case, so the 40 frames below also have to outlast the hop; otherwise
        // the shake would be measured from a point still moving.
        const glm::vec2 rest = Rest();
        glm::vec2 most{0.0f};
        button->ButtonFeedback(c.positive);
        for (int i = 0; i < 40; ++i) {
            host.Step();
            most = glm::max(most, glm::abs(Rest() - rest));
        }
        // Each comparison works both ways: a hop must pass one unit in y and stay within it in x,
        // a shake the reverse.
        EXPECT_EQ(most.x > 1.0f, c.sideways) << c.positive;
        EXPECT_EQ(most.y > 1.0f, !c.sideways) << c.positive;
    }
}

}  // namespace
