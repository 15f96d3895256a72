#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The defeat screen: one button that retries the stage through the reset
// system (found at the tap, not when the screen subscribes: the system may
// publish itself later). Taps while the restart is already under way are not
// asked again. A second button asks for the recap of the death (shown only
// while there is one to see); while the recap plays, the panel and the
// screen's dimming give way to the recap view: its caption, a skip button,
// the mark over the creature that dealt the death and the player's own mark
// (a creature that died is no longer drawn; its mark still shows its way).
class DefeatedScreenUI : public UIScreen {
public:
    engine::Ref<engine::Button> mainButton;
    engine::Ref<engine::Button> recapButton, skipButton;
    engine::Ref<engine::Node> panel, recapView, killerMark, playerMark;
    engine::Event<> OnRecapClicked, OnSkipClicked;

    void Fields(engine::FieldVisitor& v);
    void Subscribe() override;
    void Open() override;
    void Retry();

    void SetRecapAvailable(bool available);
    // The recap view in place of the panel, or the panel back.
    void ShowRecap(bool playing);
    bool ShowingRecap() const;
    // Puts the killer's mark (or the player's) on this screen point, or hides it.
    void PlaceKillerMark(glm::vec2 screenPoint, bool shown) { PlaceMark(killerMark.Get(), screenPoint, shown); }
    void PlacePlayerMark(glm::vec2 screenPoint, bool shown) { PlaceMark(playerMark.Get(), screenPoint, shown); }

private:
    static void PlaceMark(engine::Node* mark, glm::vec2 screenPoint, bool shown);

    engine::Subscription click, recapClick, skipClick;
    bool retrying = false;
};

}  // namespace Ostrel
