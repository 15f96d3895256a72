#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The defeat screen: one button that retries the stage through the reset
// system (found at the tap, not when the screen subscribes: the system may
// publish itself later). Taps while the restart is already under way are not
// asked again.
class DefeatedScreenUI : public UIScreen {
public:
    engine::Ref<engine::Button> mainButton;

    void Fields(engine::FieldVisitor& v);
    void Subscribe() override;
    void Open() override;
    void Retry();

private:
    engine::Subscription click;
    bool retrying = false;
};

}  // namespace Ostrel
