#pragma once
#include <string_view>

#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/EEvolutionType.h"
#include "game/framework/ImageAsset.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

class ScriptableCreature;

// The stage progress bar of play: the current form's icon at one end, the
// next form's silhouette at the other, and a filler coloured by the form's
// diet (taken from the name of the form's creature template). Updates during
// play ease the filler and punch the panel.
class ProgressScreenUI : public UIScreen {
public:
    static constexpr float kFillSeconds = 0.2f;

    engine::Ref<engine::Node> mainPanel;
    engine::Ref<engine::Image> nextCreatureIcon;
    engine::Ref<engine::Image> currentCreatureIcon;
    engine::Ref<engine::Image> greenFiller;
    engine::Ref<engine::Image> yellowFiller;
    engine::Ref<engine::Image> orangeFiller;
    // The fill that stands for no progress (where the filler visibly starts).
    float fillStartValue = 0.0f;
    const ImageAsset* defaultNextSprite = nullptr;
    // Optional: the share done as a whole percentage.
    engine::Ref<engine::Text> progressText;

    void Fields(engine::FieldVisitor& v);

    void InitializeProgressBar(const ScriptableCreature* currentCreature);
    // `newFillAmount`: share of the stage done, 0..1 (anything else, NaN
    // included, is held to that range). Forced: set at once, no punch.
    void UpdateProgressBar(float newFillAmount, bool isForced);
    void ProgressFeedback();

    engine::Image* MainFiller() const { return mainFiller.Get(); }
    // Which filler a template name picks: "Carnivore", then "Omnivore", then
    // "Herbivore" (case-sensitive), else green.
    engine::Image* FillerFor(std::string_view templateName) const;
    float FillTarget(float newFillAmount) const;
    // The percentage a player reads: nearest whole number, but 100% only when
    // the stage is done and never 0% once something was gathered.
    static int PercentShown(float fraction);

private:
    engine::Ref<engine::Image> mainFiller;
    int shownPercent = -1;
};

// Authored data of an evolution card: its diet and the form it leads to.
class EvolutionCardUI : public engine::Component {
public:
    EEvolutionType Type = EEvolutionType::Omnivore;
    ScriptableCreature* EvolvesToCreature = nullptr;
    void Fields(engine::FieldVisitor& v);
};

}  // namespace Ostrel
