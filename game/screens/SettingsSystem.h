#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/data/AudioSettings.h"
#include "game/data/MarkerSetting.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/SettingsScreenUI.h"

namespace Ostrel {

// The game's one setting, haptics on or off (player.IsHapticsEnabled): a
// press of the toggle flips it, saves at once, tells every listening screen
// and plays the success haptic (heard only when haptics are now on). The
// sound settings live under their own key of the preference store: read and
// applied to the mixer when the system initialises, and each press of a sound
// button steps its value, saves, applies and redraws. The marker setting
// (MarkerSetting) is kept the same way, stepped by its own button.
class SettingsSystem : public GameSystemWithScreen<SettingsScreenUI>, public IIniting {
public:
    static inline engine::Event<bool> OnSettingsChanged;
    static inline engine::Event<const AudioSettings&> OnAudioChanged;
    static inline engine::Ref<SettingsSystem> i;

    // Publishes itself, follows the toggle (once, however often its state
    // initialises), redraws and saves.
    void OnInit() override;
    void UpdateSettingsPanel();
    void ToggleHaptics();
    const AudioSettings& Audio() const { return audio; }
    void StepMusic();
    void StepEffects();
    void ToggleMute();
    MarkerMode Markers() const { return markers; }
    void StepMarkers();

private:
    void AudioChanged();

    AudioSettings audio;
    MarkerMode markers = MarkerMode::Auto;
    engine::Subscription toggle, music, effects, mute, markersClick;
};

}  // namespace Ostrel
