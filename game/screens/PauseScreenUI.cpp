/*
 * Passes button presses on as the screen's own events and swaps the panel for the Back button. No
 * flag records which view is up: the Back button's active state is the only record.
 */
#include "game/screens/PauseScreenUI.h"

#include "engine/assets/Reflection.h"

namespace Ostrel {

void PauseScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("resumeButton", resumeButton);
    v.Field("settingsButton", settingsButton);
    v.Field("menuButton", menuButton);
    v.Field("backButton", backButton);
    v.Field("panel", panel);
}

void PauseScreenUI::Subscribe() {
    UIScreen::Subscribe();
    // The listener refers to the event member itself, so it must not outlive the screen. The
    // subscriptions are declared after the events and are therefore destroyed first.
    auto connect = [](engine::Ref<engine::Button>& button, engine::Event<>& event, engine::Subscription& held) {
        if (engine::Button* b = button.Get()) held = b->onClick.Subscribe([&event] { event.Raise(); });
    };
    connect(resumeButton, OnResumeClicked, resume);
    connect(settingsButton, OnSettingsClicked, settings);
    connect(menuButton, OnMenuClicked, menu);
    connect(backButton, OnBackClicked, back);
}

void PauseScreenUI::ShowSettingsView(bool on) {
    if (engine::Node* p = panel.Get()) p->SetActive(!on);
    if (engine::Button* b = backButton.Get()) b->GetNode()->SetActive(on);
}

bool PauseScreenUI::SettingsViewShown() const {
    engine::Button* b = backButton.Get();
    return b && b->GetNode()->ActiveSelf();
}

}  // namespace Ostrel
