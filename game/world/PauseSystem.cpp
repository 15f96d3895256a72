/*
 * Keeps the paused flag, the game clock and the pause screen in step. Keys, lost focus, state
 * changes and the screen's buttons all lead to Pause or Resume, and leaving gameplay or choosing
 * the menu also goes through Resume. The settings view is a layer on top that has to be closed
 * before the pause itself ends.
 */
#include "game/world/PauseSystem.h"

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UiFocus.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/PlayerData.h"
#include "game/framework/UIManager.h"
#include "game/screens/SettingsScreenUI.h"
#include "game/shared/Fading.h"

namespace Ostrel {

void PauseSystem::OnStart() {
    GameSystemWithScreen<PauseScreenUI>::OnStart();
    if (engine::FrameLoop* loop = engine::FrameLoop::Current())
        inputPhase = loop->OnPhase(engine::FramePhase::Input, [this] { ReadInput(); });
    focusLost = engine::Input::OnFocusLost().Subscribe([this] {
        if (InGameplay()) Pause();
    });
    stateSeen = Bootstrap::OnStateChangeSeen.Subscribe([this](EGamestate) { FollowState(); });
    if (PauseScreenUI* s = screen.Get()) {
        resume = s->OnResumeClicked.Subscribe([this] { Resume(); });
        settings = s->OnSettingsClicked.Subscribe([this] { OpenSettings(); });
        menu = s->OnMenuClicked.Subscribe([this] { BackToMenu(); });
        back = s->OnBackClicked.Subscribe([this] { CloseSettings(); });
    }
}

// Restores only the clock, the flag and the Escape key, without the screen and focus work that
// Resume does.
void PauseSystem::OnDestroy() {
    // A scene going away while paused must not leave the next one frozen.
    if (paused) engine::Time::SetPaused(false);
    paused = false;
    if (engine::InputModule* input = engine::InputModule::Current()) input->SetEscapeQuits(true);
}

void PauseSystem::OnDispose() {
    if (paused) Resume();
}

bool PauseSystem::InGameplay() {
    // currentState is tested first, so the game state is not asked for before there is one.
    return Bootstrap::currentState && Bootstrap::GetCurrentGamestate() == EGamestate::Gameplay;
}

void PauseSystem::FollowState() {
    bool gameplay = InGameplay();
    if (!gameplay && paused) Resume();
    if (engine::InputModule* input = engine::InputModule::Current()) input->SetEscapeQuits(!gameplay);
}

void PauseSystem::ReadInput() {
    if (!paused) {
        if (engine::Input::PauseDown() && InGameplay()) Pause();
        // Returning here keeps the press that paused from being read again below as a resume in
        // the same frame.
        return;
    }
    if (!engine::Input::PauseDown() && !engine::Input::BackDown()) return;
    PauseScreenUI* s = screen.Get();
    // Back peels off one layer per press: from the settings view, the first press returns to the
    // pause view and the second resumes play.
    if (s && s->SettingsViewShown())
        CloseSettings();
    else
        Resume();
}

// Does not test for gameplay itself; ReadInput and the focus handler do so before calling.
void PauseSystem::Pause() {
    // No pause while the fade restarts or starts the run: the cover's routine must finish.
    if (paused || (Fading::i && Fading::i->Busy())) return;
    paused = true;
    engine::Time::SetPaused(true);
    Bootstrap::SaveGame();
    if (PauseScreenUI* s = screen.Get()) {
        s->ShowSettingsView(false);
        s->Open();
        engine::UiFocus::Set(s->resumeButton.Get());
    }
}

void PauseSystem::Resume() {
    if (!paused) return;
    // Must precede the focus reset below, because closing the settings view puts the focus on the
    // settings button.
    CloseSettings();
    paused = false;
    engine::Time::SetPaused(false);
    engine::UiFocus::Set(nullptr);
    if (PauseScreenUI* s = screen.Get()) s->Close();
}

void PauseSystem::OpenSettings() {
    PauseScreenUI* s = screen.Get();
    if (!paused || !s) return;
    s->ShowSettingsView(true);
    if (auto* settingsScreen = UIManager::GetUIScreen(EGamestate::Settings)) settingsScreen->Open();
    engine::UiFocus::Set(nullptr);
}

void PauseSystem::CloseSettings() {
    PauseScreenUI* s = screen.Get();
    // This test lets Resume call here whether or not the settings view is up.
    if (!s || !s->SettingsViewShown()) return;
    if (auto* settingsScreen = UIManager::GetUIScreen(EGamestate::Settings)) settingsScreen->Close();
    s->ShowSettingsView(false);
    engine::UiFocus::Set(s->settingsButton.Get());
}

void PauseSystem::BackToMenu() {
    // Checked before Resume, so with a busy or absent fade the game simply stays paused.
    if (!paused || !Fading::i || Fading::i->Busy()) return;
    Resume();  // the fade runs on routines, which a paused game does not run
    // Left set, the flag would make MenuSystem go straight back into play.
    if (player) player->IsSkippingMenu = false;
    Fading::i->GameRestart();
}

}  // namespace Ostrel
