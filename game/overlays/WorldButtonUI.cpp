/*
 * Fills a menu button with a world's pictures, progress and caption, skipping parts that are
 * absent, and plays a punch on its rect in answer to a tap.
 */
#include "game/overlays/WorldButtonUI.h"

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "engine/ui/UiRect.h"
#include "game/data/ScriptableTheme.h"

namespace Ostrel {

void WorldButtonUI::Fields(engine::FieldVisitor& v) {
    v.Field("worldNumber", worldNumber);
    v.Field("world", world);
    v.Field("fillerImage", fillerImage);
    v.Field("fillerButton", fillerButton);
}

void WorldButtonUI::OnCreate() { FindParts(); }

// Called by SetWorld and SetMainText too, so they work before OnCreate; a part already found is
// not searched for again.
void WorldButtonUI::FindParts() {
    if (!mainText) mainText = GetNode()->GetComponentInChildren<engine::Text>(true);
    if (!mainImage) mainImage = GetComponent<engine::Image>();
}

void WorldButtonUI::SetWorld(ScriptableTheme* newWorld) {
    FindParts();
    // Stored before the null check: a null world clears the reference but leaves the pictures as
    // they were.
    world = newWorld;
    if (!world) return;
    if (engine::Image* image = mainImage.Get())
        image->SetSprite(world->LockedSprite ? world->LockedSprite->Sprite() : nullptr);
    if (engine::Image* filler = fillerImage.Get())
        filler->SetSprite(world->UnlockedSprite ? world->UnlockedSprite->Sprite() : nullptr);
}

void WorldButtonUI::SetFiller(float newFillAmount) {
    if (engine::Image* filler = fillerImage.Get()) filler->SetFillAmount(newFillAmount);
}

void WorldButtonUI::SetMainText(const std::string& newText) {
    FindParts();
    if (engine::Text* text = mainText.Get()) text->SetText(newText);
}

void WorldButtonUI::ButtonFeedback(bool isPositive) {
    engine::Node* node = GetNode();
    // Rewinding must precede the kill: a killed tween can no longer bring the button back to rest,
    // and the next punch would start from the displaced spot.
    engine::Tween::Rewind(node);
    engine::Tween::Kill(node);
    auto* rect = GetComponent<engine::UiRect>();
    if (!rect) return;
    if (isPositive) engine::Tween::PunchAnchorPos(rect, glm::vec2(0.0f, 16.0f), kFeedbackSeconds, 8, 2.0f);
    else engine::Tween::PunchAnchorPos(rect, glm::vec2(24.0f, 0.0f), kFeedbackSeconds, 16, 2.0f);
}

}  // namespace Ostrel
