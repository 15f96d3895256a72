#include "game/screens/SettingsSystem.h"

#include "game/framework/PlayerData.h"
#include "game/framework/Bootstrap.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {

void SettingsSystem::OnInit() {
    i = this;
    if (!toggle.Active())
        if (SettingsScreenUI* s = screen.Get()) toggle = s->OnHapticsClicked.Subscribe([this] { ToggleHaptics(); });
    UpdateSettingsPanel();
}

void SettingsSystem::UpdateSettingsPanel() {
    Bootstrap::SaveGame();
    OnSettingsChanged.Raise(player && player->IsHapticsEnabled);
}

void SettingsSystem::ToggleHaptics() {
    if (!player) return;
    player->IsHapticsEnabled = !player->IsHapticsEnabled;
    UpdateSettingsPanel();
    if (VibrationsSystem::i) VibrationsSystem::i->Vibrate(1);
}

}  // namespace Ostrel
