#pragma once
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// The one gate every haptic of the game goes through; it honours the
// player's haptics setting, read at every call so a toggle acts at once.
// Reached through `i`, published when its state first initialises it (the
// state must be active from start-up).
class VibrationsSystem : public GameSystem, public IIniting {
public:
    static inline engine::Ref<VibrationsSystem> i;

    void OnInit() override;
    // Plays the haptic of kind `hapticType` (engine::HapticKind numbers: success
    // 1, failure 3, light impact 4, ...) when haptics are on; else nothing.
    void Vibrate(int hapticType);
    // The platform's plain device vibration, once.
    void EnableVibrations();
};

}  // namespace Ostrel
