#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/SettingsScreenUI.h"

namespace Ostrel {

// The game's one setting, haptics on or off (player.IsHapticsEnabled): a
// press of the toggle flips it, saves at once, tells every listening screen
// and plays the success haptic (heard only when haptics are now on).
class SettingsSystem : public GameSystemWithScreen<SettingsScreenUI>, public IIniting {
public:
    static inline engine::Event<bool> OnSettingsChanged;
    static inline engine::Ref<SettingsSystem> i;

    // Publishes itself, follows the toggle (once, however often its state
    // initialises), redraws and saves.
    void OnInit() override;
    void UpdateSettingsPanel();
    void ToggleHaptics();

private:
    engine::Subscription toggle;
};

}  // namespace Ostrel
