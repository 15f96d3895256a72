#include "game/creatures/InputSystem.h"

#include "engine/platform/AppSettings.h"
#include "game/creatures/FloatingJoystickEvolution.h"

namespace Ostrel {

void InputSystem::OnStart() {
    GameSystemWithScreen<GameplayScreenUI>::OnStart();
    engine::AppSettings::SetVSyncCount(0);
    if (engine::AppSettings::IsMobile()) engine::AppSettings::SetTargetFrameRate(144);
}

void InputSystem::BroadcastInput() {
    const GameplayScreenUI* gameplay = screen.Get();
    const FloatingJoystickEvolution* joystick = gameplay ? gameplay->joystickInput.Get() : nullptr;
    if (!joystick) return;
    float v = joystick->Vertical();
    float h = joystick->Horizontal();
    if (h == 0.0f && v == 0.0f) return;
    OnInputReceived.Raise(h, v);
}

}  // namespace Ostrel
