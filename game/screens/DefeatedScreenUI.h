#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The defeat screen: one button that retries the stage. A tap asks for the
// retry through OnRetryRequested, the class-wide request the stage reset
// answers (it sets the menu to be skipped, zeroes the stage and restarts
// behind the fade); with nobody listening a tap changes nothing. Taps while
// the restart is already under way are not asked again.
class DefeatedScreenUI : public UIScreen {
public:
    static inline engine::Event<> OnRetryRequested;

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
