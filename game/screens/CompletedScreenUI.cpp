/*
 * Reveals the restart button through a routine that waits, sets the picture for replay or next
 * level, then scales the button in from nothing and punches it.
 */
#include "game/screens/CompletedScreenUI.h"

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"

namespace Ostrel {

void CompletedScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("restartButton", restartButton);
    v.Field("playagainSprite", playagainSprite);
    v.Field("nextlevelSprite", nextlevelSprite);
}

void CompletedScreenUI::OnStart() { buttonImage = ImageOf(restartButton.Get()); }

engine::Image* CompletedScreenUI::ImageOf(engine::Button* button) {
    if (!button) return nullptr;
    // The button's graphic (its picture may sit on a child over a backing disc).
    if (auto* image = dynamic_cast<engine::Image*>(button->targetGraphic.Get())) return image;
    return button->GetComponent<engine::Image>();
}

void CompletedScreenUI::ActivateRestartButton(bool isRestarting) { engine::StartRoutine(this, ActivateRoutine(isRestarting)); }

engine::Routine CompletedScreenUI::ActivateRoutine(bool isRestarting) {
    co_await engine::WaitSeconds(kButtonDelaySeconds);
    // Looked up after the wait, since the button may have gone during the delay; the routine then
    // ends without doing anything.
    engine::Button* button = restartButton.Get();
    if (!button) co_return;
    if (!buttonImage) buttonImage = ImageOf(button);
    if (engine::Image* image = buttonImage.Get()) {
        const ImageAsset* picture = isRestarting ? playagainSprite : nextlevelSprite;
        if (picture) image->SetSprite(picture->Sprite());
    }
    engine::Node* node = button->GetNode();
    // Zero scale goes in before activation, or the button could flash at its old size before the
    // tween takes hold.
    node->SetLocalScale(glm::vec3(0.0f));
    node->SetActive(true);
    engine::Tween::ScaleLocal(node, glm::vec3(1.0f), 0.3f).OnComplete([node] {
        // Chained on completion so the punch swings about full scale rather than competing with
        // the scale-in.
        engine::Tween::PunchScale(node, glm::vec3(0.15f), 0.6f, 6, 1.0f);
    });
}

}  // namespace Ostrel
