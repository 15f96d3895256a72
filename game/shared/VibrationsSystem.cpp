#include "game/shared/VibrationsSystem.h"

#include "engine/platform/Haptics.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

void VibrationsSystem::OnInit() { i = this; }

void VibrationsSystem::Vibrate(int hapticType) {
    // Without an injected record there is no setting to honour: stay silent.
    if (!player || !player->IsHapticsEnabled) return;
    engine::Haptics::Play(hapticType);
}

void VibrationsSystem::EnableVibrations() { engine::Haptics::Vibrate(); }

}  // namespace Ostrel
