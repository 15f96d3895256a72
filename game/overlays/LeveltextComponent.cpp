#include "game/overlays/LeveltextComponent.h"

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/LevelComponent.h"

namespace Ostrel {

std::string LeveltextComponent::LabelFor(int level) { return std::to_string(level + 1) + " LVL"; }

engine::Text* LeveltextComponent::FindText() {
    if (!mainText) mainText = GetNode()->GetComponentInChildren<engine::Text>(true);
    return mainText.Get();
}

void LeveltextComponent::SetupLevel(LevelComponent* level) {
    levelComponent = level;
    // A label made for a level component enabled again (or for a system
    // enabled late) would otherwise read the template's text until the next
    // change, however high the level already is.
    lvlAmount = level->GetLevel();
    if (engine::Text* text = FindText()) text->SetText(LabelFor(lvlAmount));
    levelListener = level->OnLevelChanged.Subscribe([this](int amount) { UpdateText(amount); });
}

void LeveltextComponent::UpdateText(int amount) {
    if (!FindText()) return;
    engine::Tween::Int([this] { return lvlAmount; }, [this](int v) { lvlAmount = v; }, amount, kTextSeconds)
        .SetTarget(static_cast<engine::Component*>(this))
        .OnComplete([this, amount] {
            if (engine::Text* text = mainText.Get()) text->SetText(LabelFor(amount));
        });
}

}  // namespace Ostrel
