#include "game/screens/SettingsScreenUI.h"

#include "engine/assets/Reflection.h"
#include "engine/tween/Tween.h"
#include "game/screens/SettingsSystem.h"

namespace Ostrel {

void SettingsScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("hapticsButton", hapticsButton);
}

void SettingsScreenUI::OnEnable() {
    // Held subscriptions: the class-wide event outlives this scene, the
    // listener must not.
    settingsChanged = SettingsSystem::OnSettingsChanged.Subscribe([this](bool on) { UpdateSettingsPanel(on); });
    if (engine::Button* b = hapticsButton.Get())
        click = b->onClick.Subscribe([this, node = engine::Ref<engine::Node>(b->GetNode())] {
            if (node) HapticsClicked(node.Get());
        });
}

void SettingsScreenUI::OnDisable() {
    settingsChanged.Reset();
    click.Reset();
}

void SettingsScreenUI::HapticsClicked(engine::Node* node) {
    OnHapticsClicked.Raise();
    ButtonEffects(node);
}

void SettingsScreenUI::ButtonEffects(engine::Node* node) {
    if (!node) return;
    engine::Tween::Rewind(node);
    engine::Tween::Kill(node);
    engine::Tween::PunchScale(node, glm::vec3(-0.15f), 0.2f, 4, 1.0f);
}

void SettingsScreenUI::UpdateSettingsPanel(bool hapticsBool) {
    engine::Button* b = hapticsButton.Get();
    if (!b) return;
    const auto& looks = b->GetNode()->Children();
    if (looks.size() < 2) return;
    looks[0]->SetActive(false);
    looks[1]->SetActive(false);
    looks[hapticsBool ? 1 : 0]->SetActive(true);
}

}  // namespace Ostrel
