/*
 * Turns the settings screen's button events into changed settings, each one stored and then
 * announced. OnInit connects the buttons, then sends out the current haptics, audio and marker
 * values so that listeners start in step. The three sound handlers end in AudioChanged; haptics
 * live in the player record and go through Bootstrap::SaveGame, while audio and markers go to the
 * PrefStore.
 */
#include "game/screens/SettingsSystem.h"

#include "engine/storage/PrefStore.h"
#include "game/framework/PlayerData.h"
#include "game/framework/Bootstrap.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {

void SettingsSystem::OnInit() {
    i = this;
    // `toggle` stands for all five subscriptions, which are made together; without a screen none
    // is made, and a later OnInit tries again.
    if (!toggle.Active())
        if (SettingsScreenUI* s = screen.Get()) {
            toggle = s->OnHapticsClicked.Subscribe([this] { ToggleHaptics(); });
            music = s->OnMusicClicked.Subscribe([this] { StepMusic(); });
            effects = s->OnEffectsClicked.Subscribe([this] { StepEffects(); });
            mute = s->OnMuteClicked.Subscribe([this] { ToggleMute(); });
            markersClick = s->OnMarkersClicked.Subscribe([this] { StepMarkers(); });
        }
    UpdateSettingsPanel();
    // Without a store the values held so far stay, and they are still applied and announced.
    if (engine::PrefStore* store = engine::PrefStore::Current()) audio = AudioSettings::Load(*store);
    audio.Apply();
    OnAudioChanged.Raise(audio);
    if (engine::PrefStore* store = engine::PrefStore::Current()) markers = MarkerSetting::Load(*store);
    MarkerSetting::OnChanged.Raise(markers);
}

void SettingsSystem::StepMarkers() {
    markers = MarkerSetting::Next(markers);
    if (engine::PrefStore* store = engine::PrefStore::Current()) MarkerSetting::Save(*store, markers);
    MarkerSetting::OnChanged.Raise(markers);
}

void SettingsSystem::StepMusic() {
    audio.music = AudioSettings::NextVolume(audio.music);
    AudioChanged();
}

void SettingsSystem::StepEffects() {
    audio.effects = AudioSettings::NextVolume(audio.effects);
    AudioChanged();
}

void SettingsSystem::ToggleMute() {
    audio.muted = !audio.muted;
    AudioChanged();
}

void SettingsSystem::AudioChanged() {
    if (engine::PrefStore* store = engine::PrefStore::Current()) audio.Save(*store);
    audio.Apply();
    OnAudioChanged.Raise(audio);
}

void SettingsSystem::UpdateSettingsPanel() {
    Bootstrap::SaveGame();
    // A missing player record is announced as haptics off.
    OnSettingsChanged.Raise(player && player->IsHapticsEnabled);
}

void SettingsSystem::ToggleHaptics() {
    if (!player) return;
    player->IsHapticsEnabled = !player->IsHapticsEnabled;
    UpdateSettingsPanel();
    // Comes after the flip because Vibrate reads the setting itself: switching off stays silent.
    if (VibrationsSystem::i) VibrationsSystem::i->Vibrate(1);
}

}  // namespace Ostrel
