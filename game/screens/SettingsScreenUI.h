#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/data/AudioSettings.h"
#include "game/data/MarkerSetting.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The settings screen: the haptics toggle, whose first child is the off look
// and second child the on look. While enabled it follows the setting
// (SettingsSystem::OnSettingsChanged) and reports presses (OnHapticsClicked).
// The sound buttons (music volume, effects volume, sound on or off) show
// their value on a "Label" child and report presses the same way, and so
// does the markers button.
class SettingsScreenUI : public UIScreen {
public:
    engine::Ref<engine::Button> hapticsButton;
    engine::Ref<engine::Button> musicButton, effectsButton, muteButton, markersButton;
    engine::Event<> OnHapticsClicked;
    engine::Event<> OnMusicClicked, OnEffectsClicked, OnMuteClicked, OnMarkersClicked;

    void Fields(engine::FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;

    void HapticsClicked(engine::Node* node);
    // A quick squeeze of the pressed control.
    void ButtonEffects(engine::Node* node);
    // Shows the on look when `hapticsBool`, else the off look.
    void UpdateSettingsPanel(bool hapticsBool);
    // "MUSIC 75%", "EFFECTS 100%", "SOUND ON" / "SOUND OFF".
    void ShowAudio(const AudioSettings& audio);
    // "MARKERS AUTO", "MARKERS ON", "MARKERS OFF".
    void ShowMarkers(MarkerMode mode);

private:
    engine::Subscription settingsChanged, click, audioChanged, musicClick, effectsClick, muteClick;
    engine::Subscription markersChanged, markersClick;
};

}  // namespace Ostrel
