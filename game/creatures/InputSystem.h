#pragma once
#include "engine/core/Event.h"
#include "game/creatures/GameplayScreenUI.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"

namespace Ostrel {

// Reads the gameplay screen's joystick every frame and broadcasts a
// non-zero input as (horizontal, vertical). F1 is the debug key that ends the
// run: defeat, the progress reset (no playthrough counted), save, reload.
class InputSystem : public GameSystemWithScreen<GameplayScreenUI>, public IUpdating {
public:
    static inline engine::Event<float, float> OnInputReceived;

    // Takes the screen, then vertical sync off (and 144 fps on a phone).
    void OnStart() override;
    void OnUpdate() override;
    void BroadcastInput();
    void DebugDefeat();
};

}  // namespace Ostrel
