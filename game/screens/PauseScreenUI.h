#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The pause screen: a panel with Resume, Settings and Menu over a dimmed,
// frozen game, and a Back button that shows while the settings screen is
// open on top of it (the panel hides then). It only reports presses; the
// pause system decides.
class PauseScreenUI : public UIScreen {
public:
    engine::Ref<engine::Button> resumeButton, settingsButton, menuButton, backButton;
    engine::Ref<engine::Node> panel;
    engine::Event<> OnResumeClicked, OnSettingsClicked, OnMenuClicked, OnBackClicked;

    void Fields(engine::FieldVisitor& v);
    void Subscribe() override;
    // The panel, or the settings view (the panel hidden, Back shown).
    void ShowSettingsView(bool on);
    bool SettingsViewShown() const;

private:
    engine::Subscription resume, settings, menu, back;
};

}  // namespace Ostrel
