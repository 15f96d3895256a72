/*
 * Shows the current settings and reports taps, without changing a setting itself. A tap raises one
 * of the screen's events and punches the button; the looks and labels change only when the
 * settings, audio or marker events arrive. All listeners live from OnEnable to OnDisable, so a
 * disabled screen neither reports nor redraws.
 */
#include "game/screens/SettingsScreenUI.h"

#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Text.h"
#include "game/screens/SettingsSystem.h"

namespace Ostrel {

void SettingsScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("hapticsButton", hapticsButton);
    v.Field("musicButton", musicButton);
    v.Field("effectsButton", effectsButton);
    v.Field("muteButton", muteButton);
    v.Field("markersButton", markersButton);
}

void SettingsScreenUI::OnEnable() {
    // Held subscriptions: the class-wide event outlives this scene, the
    // listener must not.
    settingsChanged = SettingsSystem::OnSettingsChanged.Subscribe([this](bool on) { UpdateSettingsPanel(on); });
    if (engine::Button* b = hapticsButton.Get())
        click = b->onClick.Subscribe([this, node = engine::Ref<engine::Node>(b->GetNode())] {
            if (node) HapticsClicked(node.Get());
        });
    audioChanged = SettingsSystem::OnAudioChanged.Subscribe([this](const AudioSettings& a) { ShowAudio(a); });
    // `event` is a member of this screen, captured by reference. The node is held as a Ref and
    // tested after the raise, since a listener may have destroyed the button.
    auto connect = [this](engine::Ref<engine::Button>& button, engine::Event<>& event, engine::Subscription& held) {
        if (engine::Button* b = button.Get())
            held = b->onClick.Subscribe([this, &event, node = engine::Ref<engine::Node>(b->GetNode())] {
                event.Raise();
                if (node) ButtonEffects(node.Get());
            });
    };
    connect(musicButton, OnMusicClicked, musicClick);
    connect(effectsButton, OnEffectsClicked, effectsClick);
    connect(muteButton, OnMuteClicked, muteClick);
    connect(markersButton, OnMarkersClicked, markersClick);
    markersChanged = MarkerSetting::OnChanged.Subscribe([this](MarkerMode m) { ShowMarkers(m); });
}

// Each subscription made in OnEnable needs its reset here, or its listener would go on calling a
// disabled screen.
void SettingsScreenUI::OnDisable() {
    settingsChanged.Reset();
    click.Reset();
    audioChanged.Reset();
    musicClick.Reset();
    effectsClick.Reset();
    muteClick.Reset();
    markersClick.Reset();
    markersChanged.Reset();
}

void SettingsScreenUI::HapticsClicked(engine::Node* node) {
    OnHapticsClicked.Raise();
    ButtonEffects(node);
}

void SettingsScreenUI::ButtonEffects(engine::Node* node) {
    if (!node) return;
    // Quick taps overlap: rewinding before killing restores the resting scale, so punches do not
    // add up to a lasting change in size.
    engine::Tween::Rewind(node);
    engine::Tween::Kill(node);
    engine::Tween::PunchScale(node, glm::vec3(-0.15f), 0.2f, 4, 1.0f);
}

void SettingsScreenUI::UpdateSettingsPanel(bool hapticsBool) {
    engine::Button* b = hapticsButton.Get();
    if (!b) return;
    const auto& looks = b->GetNode()->Children();
    // The order of the children matters: the first is the look for off, the second for on. Both
    // are hidden before one is shown, whatever state they were in.
    if (looks.size() < 2) return;
    looks[0]->SetActive(false);
    looks[1]->SetActive(false);
    looks[hapticsBool ? 1 : 0]->SetActive(true);
}

namespace {

void SetLabel(engine::Button* button, const std::string& text) {
    if (!button) return;
    if (engine::Node* label = button->GetNode()->Find("Label"))
        if (auto* t = label->GetComponent<engine::Text>()) t->SetText(text);
}

// Adding 0.5 before the cast rounds to the nearest whole number: 0.756 becomes 76, where the cast
// alone would give 75. This holds for volumes of zero and above.
std::string Percent(float volume) { return engine::Format("{0}%", int(volume * 100.0f + 0.5f)); }

}  // namespace

void SettingsScreenUI::ShowAudio(const AudioSettings& audio) {
    SetLabel(musicButton.Get(), "MUSIC " + Percent(audio.music));
    SetLabel(effectsButton.Get(), "EFFECTS " + Percent(audio.effects));
    // Muting changes only this label; the music and effects labels keep showing their volumes.
    SetLabel(muteButton.Get(), audio.muted ? "SOUND OFF" : "SOUND ON");
}

void SettingsScreenUI::ShowMarkers(MarkerMode mode) {
    // The words are indexed by the mode's number, so they must follow the order of MarkerMode, and
    // a new mode needs a word here or the index runs past the array.
    const char* words[] = {"MARKERS AUTO", "MARKERS ON", "MARKERS OFF"};
    SetLabel(markersButton.Get(), words[int(mode)]);
}

}  // namespace Ostrel
