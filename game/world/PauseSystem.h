#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/PauseScreenUI.h"

namespace Ostrel {

// Pauses gameplay: Escape, P, pad Start or the window losing the focus stop
// the game clock (engine::Time::SetPaused: physics, routines, tweens and
// animation with it), save the game and open the pause screen. Resume (the
// button, the pause keys again, pad B) continues where it stopped; Menu
// unpauses and goes back to the menu through the full restart behind the
// fade; Settings shows the settings screen over the pause screen until Back.
//
// Paused frames run no state updates, so the system reads its keys in the
// input phase of every frame (after the screens' buttons and focus). During
// gameplay Escape belongs to the pause screen; in every other state, and
// once this scene is gone, Escape quits again.
class PauseSystem : public GameSystemWithScreen<PauseScreenUI>, public IDisposing {
public:
    void OnStart() override;
    void OnDestroy() override;
    void OnDispose() override;

    bool IsPaused() const { return paused; }
    void Pause();
    void Resume();
    void OpenSettings();
    void CloseSettings();
    void BackToMenu();

private:
    void ReadInput();
    void FollowState();
    static bool InGameplay();

    bool paused = false;
    engine::Subscription inputPhase, focusLost, stateSeen;
    engine::Subscription resume, settings, menu, back;
};

}  // namespace Ostrel
