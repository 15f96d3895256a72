/*
 * Shows the defeat panel and swaps it for a recap view on request. Clicks on the recap and skip
 * buttons are only passed on as events; the listener that plays the recap answers by calling
 * ShowRecap and placing the marks. Retry goes through the reset system, held to one restart per
 * opening by the retrying flag, which Open clears.
 */
#include "game/screens/DefeatedScreenUI.h"

#include "engine/assets/Reflection.h"
#include "engine/draw2d/Sprites.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/framework/UIManager.h"
#include "game/overlays/MarkerSprites.h"
#include "game/shared/Fading.h"
#include "game/shared/ResetSystem.h"

namespace Ostrel {

void DefeatedScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("mainButton", mainButton);
    v.Field("recapButton", recapButton);
    v.Field("skipButton", skipButton);
    v.Field("panel", panel);
    v.Field("recapView", recapView);
    v.Field("killerMark", killerMark);
    v.Field("playerMark", playerMark);
}

void DefeatedScreenUI::Subscribe() {
    UIScreen::Subscribe();
    if (engine::Button* b = mainButton.Get()) click = b->onClick.Subscribe([this] { Retry(); });
    if (engine::Button* b = recapButton.Get()) recapClick = b->onClick.Subscribe([this] { OnRecapClicked.Raise(); });
    if (engine::Button* b = skipButton.Get()) skipClick = b->onClick.Subscribe([this] { OnSkipClicked.Raise(); });
    if (engine::Node* mark = killerMark.Get())
        if (auto* image = mark->GetComponent<engine::Image>()) image->SetSprite(MarkerSprite(EdibilityMark::Danger));
    if (engine::Node* mark = playerMark.Get())
        if (auto* image = mark->GetComponent<engine::Image>()) image->SetSprite(engine::Sprites::Ring(96, 12.0f));
}

void DefeatedScreenUI::Open() {
    retrying = false;
    // The panel and view are put right before the base class opens the screen, so a recap view
    // left over from an earlier use does not show.
    if (engine::Node* p = panel.Get()) p->SetActive(true);
    if (engine::Node* view = recapView.Get()) view->SetActive(false);
    UIScreen::Open();
}

void DefeatedScreenUI::SetRecapAvailable(bool available) {
    if (engine::Button* b = recapButton.Get()) b->GetNode()->SetActive(available);
}

void DefeatedScreenUI::ShowRecap(bool playing) {
    if (engine::Node* p = panel.Get()) p->SetActive(!playing);
    if (engine::Node* view = recapView.Get()) view->SetActive(playing);
    // The dimming would hide what happened; it comes back with the panel.
    if (playing)
        UIManager::ChangeBackground(nullptr, glm::vec4(0.0f));
    else
        UIManager::ChangeBackground(BackgroundSprite(), BackgroundColor());
}

bool DefeatedScreenUI::ShowingRecap() const {
    // The view node's own active flag is the state, so no separate flag can disagree with it;
    // without a view the answer is false.
    const engine::Node* view = recapView.Get();
    return view && view->ActiveSelf();
}

void DefeatedScreenUI::PlaceMark(engine::Node* mark, glm::vec2 screenPoint, bool shown) {
    if (!mark) return;
    // Marks are placed on each step of the recap, so the active state is touched only when it
    // changes. A hidden mark keeps its last position, whatever point is passed.
    if (mark->ActiveSelf() != shown) mark->SetActive(shown);
    if (auto* rect = mark->GetComponent<engine::UiRect>(); rect && shown) rect->SetPosition(screenPoint);
}

void DefeatedScreenUI::Retry() {
    // A second tap would start a second restart behind the first one.
    if (retrying || (Fading::i && Fading::i->Busy())) return;
    ResetSystem* reset = ResetSystem::i.Get();
    // With no reset system the retrying flag stays clear, so a later tap can try again.
    if (!reset) return;
    retrying = true;
    reset->RetryLevel();
}

}  // namespace Ostrel
