/*
 * Shows how far the current form has come towards the next one. InitializeProgressBar sets the
 * icons and picks the filler; UpdateProgressBar then moves that filler and the percentage, so
 * before initialization only the text and the punch respond. The bar and the text take the same
 * share but map it differently: the bar starts at fillStartValue, the text at 0%.
 */
#include "game/screens/ProgressScreenUI.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "engine/tween/Tween.h"
#include "game/data/ScriptableCreature.h"

namespace Ostrel {

void ProgressScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("mainPanel", mainPanel);
    v.Field("nextCreatureIcon", nextCreatureIcon);
    v.Field("currentCreatureIcon", currentCreatureIcon);
    v.Field("greenFiller", greenFiller);
    v.Field("yellowFiller", yellowFiller);
    v.Field("orangeFiller", orangeFiller);
    v.Field("fillStartValue", fillStartValue);
    v.Field("defaultNextSprite", defaultNextSprite);
    v.Field("progressText", progressText);
}

void EvolutionCardUI::Fields(engine::FieldVisitor& v) {
    v.Field("Type", Type);
    v.Field("EvolvesToCreature", EvolvesToCreature);
}

// The word may stand anywhere in the name, and the order decides when both occur: "Carnivore"
// wins.
engine::Image* ProgressScreenUI::FillerFor(std::string_view name) const {
    if (name.find("Carnivore") != std::string_view::npos) return orangeFiller.Get();
    if (name.find("Omnivore") != std::string_view::npos) return yellowFiller.Get();
    return greenFiller.Get();
}

namespace {
void Show(engine::Image* image, const ImageAsset* picture) {
    if (image && picture) image->SetSprite(picture->Sprite());
}
}  // namespace

void ProgressScreenUI::InitializeProgressBar(const ScriptableCreature* currentCreature) {
    if (!currentCreature) return;
    // The default goes on first and is replaced below. Show skips a null picture, so a last form,
    // or a next form without a silhouette, keeps the default.
    Show(nextCreatureIcon.Get(), defaultNextSprite);
    Show(currentCreatureIcon.Get(), currentCreature->ProgressBarSprite);
    static const std::string unnamed;
    mainFiller = FillerFor(currentCreature->Object ? currentCreature->Object->Name() : unnamed);
    if (engine::Image* filler = mainFiller.Get()) filler->GetNode()->SetActive(true);
    if (currentCreature->NextCreature) Show(nextCreatureIcon.Get(), currentCreature->NextCreature->Silhouette);
}

float ProgressScreenUI::FillTarget(float newFillAmount) const {
    // NaN is handled apart because std::clamp would hand it back unchanged.
    float f = std::isnan(newFillAmount) ? 0.0f : std::clamp(newFillAmount, 0.0f, 1.0f);
    // Maps 0..1 onto fillStartValue..1: with a start of 0.2, half the stage gives 0.2 + 0.8 * 0.5
    // = 0.6.
    return fillStartValue + (1.0f - fillStartValue) * f;
}

int ProgressScreenUI::PercentShown(float fraction) {
    if (std::isnan(fraction) || fraction <= 0.0f) return 0;
    if (fraction >= 1.0f) return 100;
    // Rounding alone could reach either end too early: 0.004 rounds to 0 and is raised to 1, 0.996
    // rounds to 100 and is held at 99.
    return std::clamp(int(std::lround(fraction * 100.0f)), 1, 99);
}

void ProgressScreenUI::UpdateProgressBar(float newFillAmount, bool isForced) {
    const float target = FillTarget(newFillAmount);
    if (engine::Text* text = progressText.Get()) {
        int percent = PercentShown(newFillAmount);
        // shownPercent starts at -1, which no percentage equals, so the first update writes the
        // text; later ones write only on a change.
        if (percent != shownPercent) {
            shownPercent = percent;
            text->SetText(std::to_string(percent) + "%");
        }
    }
    engine::Image* filler = mainFiller.Get();
    if (isForced) {
        if (filler) filler->SetFillAmount(target);
        return;
    }
    if (filler)
        engine::Tween::Float([filler] { return filler->FillAmount(); }, [filler](float a) { filler->SetFillAmount(a); },
                             target, kFillSeconds)
            .SetTarget(filler);
    ProgressFeedback();
}

void ProgressScreenUI::ProgressFeedback() {
    engine::Node* panel = mainPanel.Get();
    if (!panel) return;
    // Rewind comes before Kill: it puts the panel back to its resting scale. Killing a punch
    // midway would leave the panel off size, and the next punch would start from there.
    engine::Tween::Rewind(panel);
    engine::Tween::Kill(panel);
    engine::Tween::PunchScale(panel, glm::vec3(0.05f), 0.6f, 6, 2.0f);
}

}  // namespace Ostrel
