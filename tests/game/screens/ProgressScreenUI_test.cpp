/*
 * Drives the progress bar shown in gameplay and checks which filler it picks, how far it fills,
 * the percentage it prints and its punch tween. The bar is initialised with a creature and then
 * updated with a fraction, either at once or over several frames. Results are read from the bar
 * itself or from the draw list, which DrawnFiller and DrawnText rebuild whenever they are called.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "ScreenScene.h"
#include "engine/tween/Tween.h"
#include "game/data/ScriptableCreature.h"
#include "game/screens/ProgressScreenUI.h"

using namespace Ostrel;

namespace {

struct ProgressScreen : screens_test::ScreenScene {
    ProgressScreenUI* bar = nullptr;
    const UiStyle* style = nullptr;
    void SetUp() override {
        ScreenScene::SetUp();
        bar = UIManager::GetUIScreen<ProgressScreenUI>();
        style = game.Asset<UiStyle>("ui/style");
        ASSERT_TRUE(bar->IsOpen());  // gameplay shows it
    }
    // The drawn filler: the item whose colour is a diet colour of the palette.
    const engine::UiDrawItem* DrawnFiller(glm::vec4 colour) const {
        for (const auto& item : Draw())
            if (item.fill == engine::UiFill::Horizontal && item.color == colour) return &item;
        return nullptr;
    }
};

TEST_F(ProgressScreen, TheFillerIsChosenByTheDietWordInTheTemplateName) {
    // Matching minds the case, and Carnivore wins over Omnivore: "OmnivoreCarnivore" holds both
    // words and gets orange, while "carnivore" and the empty name fall through to green.
    struct Case {
        const char* name;
        engine::Image* expected;
    } cases[] = {{"OmnivoreCarnivore", bar->orangeFiller.Get()}, {"Carnivore_fox", bar->orangeFiller.Get()},
                 {"Omnivore mouse", bar->yellowFiller.Get()},   {"HerbivoreRabbit", bar->greenFiller.Get()},
                 {"carnivore", bar->greenFiller.Get()},         {"fox", bar->greenFiller.Get()},
                 {"", bar->greenFiller.Get()}};
    for (const Case& c : cases) EXPECT_EQ(bar->FillerFor(c.name), c.expected) << c.name;
}

TEST_F(ProgressScreen, AForcedUpdateShowsTheDietColouredFillAtOnceWithItsPercentage) {
    auto* fox = game.Asset<ScriptableCreature>("creatures/fox");
    bar->fillStartValue = 0.1f;
    bar->InitializeProgressBar(fox);
    ASSERT_EQ(bar->MainFiller(), bar->greenFiller.Get());  // "fox" names no diet
    EXPECT_EQ(bar->currentCreatureIcon->GetSprite(), fox->ProgressBarSprite->Sprite());
    EXPECT_EQ(bar->nextCreatureIcon->GetSprite(), bar->defaultNextSprite->Sprite());  // a last form
    bar->UpdateProgressBar(0.5f, true);
    const engine::UiDrawItem* fill = DrawnFiller(style->Herbivore);
    ASSERT_TRUE(fill);
    // The start value 0.1 plus half of the remaining 0.9 gives 0.55. Read it before DrawnText,
    // which rebuilds the list that fill points into.
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.55f);
    EXPECT_TRUE(DrawnText("50%"));
    EXPECT_EQ(engine::Tween::CountOn(bar->mainPanel.Get()), 0);  // no punch
    EXPECT_FALSE(DrawnFiller(style->Omnivore));
    EXPECT_FALSE(DrawnFiller(style->Carnivore));
}

TEST_F(ProgressScreen, RapidUpdatesRestartThePunchButEveryFillArrives) {
    bar->InitializeProgressBar(game.Asset<ScriptableCreature>("creatures/fox"));
    bar->UpdateProgressBar(0.0f, true);
    bar->UpdateProgressBar(0.3f, false);
    game.host.Step(3);
    bar->UpdateProgressBar(0.6f, false);
    EXPECT_EQ(engine::Tween::CountOn(bar->mainPanel.Get()), 1);  // one punch, not two
    game.host.Step(4);
    EXPECT_GT(bar->MainFiller()->FillAmount(), bar->FillTarget(0.0f));  // the fill kept moving
    // Sixty frames are one second, enough for the fill to reach the second target and for the
    // punch to bring the scale back to 1.
    game.host.Step(60);
    EXPECT_NEAR(bar->MainFiller()->FillAmount(), bar->FillTarget(0.6f), 1e-4f);
    EXPECT_NEAR(bar->mainPanel->LocalScale().x, 1.0f, 1e-4f);
}

TEST(ProgressPercent, APlayerSeesAllDoneOnlyWhenItIsAndSomethingOnceAnythingIs) {
    // The percentage rounds to the nearest whole, with 12.5 shown as 13, but 0 and 100 are kept
    // for the true ends: 0.001 shows 1, and 0.996 shows 99 rather than 100.
    struct Case {
        float fraction;
        int shown;
    } cases[] = {{0.0f, 0}, {0.001f, 1}, {0.124f, 12}, {0.125f, 13}, {0.5f, 50},
                 {0.996f, 99}, {1.0f, 100}, {1.5f, 100}, {-0.2f, 0}, {NAN, 0}};
    for (const Case& c : cases) EXPECT_EQ(ProgressScreenUI::PercentShown(c.fraction), c.shown) << c.fraction;
}

TEST_F(ProgressScreen, AFractionOutsideTheBarIsHeldToIt) {
    bar->InitializeProgressBar(game.Asset<ScriptableCreature>("creatures/fox"));
    bar->fillStartValue = 0.2f;
    // FillTarget reads fillStartValue when called, so setting it after InitializeProgressBar still
    // counts. NaN falls back to the start value, and 2.0 is held at the full bar.
    EXPECT_FLOAT_EQ(bar->FillTarget(NAN), 0.2f);  // a stage of zero points divides to NaN
    EXPECT_FLOAT_EQ(bar->FillTarget(2.0f), 1.0f);
    EXPECT_NO_THROW(bar->InitializeProgressBar(nullptr));
}

}  // namespace
