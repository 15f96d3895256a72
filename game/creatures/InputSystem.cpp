/*
 * Polls the joystick each frame and passes its two axes on through OnInputReceived. The base
 * OnStart() runs first, and a missing screen or joystick simply means no broadcast.
 */
#include "game/creatures/InputSystem.h"

#include "engine/input/Input.h"
#include "engine/platform/AppSettings.h"
#include "game/creatures/FloatingJoystickEvolution.h"
#include "game/framework/Bootstrap.h"
#include "game/shared/ResetSystem.h"

namespace Ostrel {

void InputSystem::OnStart() {
    GameSystemWithScreen<GameplayScreenUI>::OnStart();
    engine::AppSettings::SetVSyncCount(0);
    if (engine::AppSettings::IsMobile()) engine::AppSettings::SetTargetFrameRate(144);
}

void InputSystem::OnUpdate() {
    BroadcastInput();
    if (engine::Input::KeyDown(engine::Key::F1)) DebugDefeat();
}

void InputSystem::DebugDefeat() {
    Bootstrap::ChangeGameState(EGamestate::Defeated);
    if (ResetSystem::i) ResetSystem::i->ResetData(false);
    Bootstrap::SaveGame();
    Bootstrap::GameRestart(0);
}

void InputSystem::BroadcastInput() {
    const GameplayScreenUI* gameplay = screen.Get();
    const FloatingJoystickEvolution* joystick = gameplay ? gameplay->joystickInput.Get() : nullptr;
    if (!joystick) return;
    float v = joystick->Vertical();
    float h = joystick->Horizontal();
    // A centred stick sends nothing, so listeners get no zero to stop on; the movement step clears
    // each request after applying it, which brings the creature to rest.
    if (h == 0.0f && v == 0.0f) return;
    OnInputReceived.Raise(h, v);
}

}  // namespace Ostrel
