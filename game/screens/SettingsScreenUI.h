#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

// The settings screen: the haptics toggle, whose first child is the off look
// and second child the on look. While enabled it follows the setting
// (SettingsSystem::OnSettingsChanged) and reports presses (OnHapticsClicked).
class SettingsScreenUI : public UIScreen {
public:
    engine::Ref<engine::Button> hapticsButton;
    engine::Event<> OnHapticsClicked;

    void Fields(engine::FieldVisitor& v);
    void OnEnable() override;
    void OnDisable() override;

    void HapticsClicked(engine::Node* node);
    // A quick squeeze of the pressed control.
    void ButtonEffects(engine::Node* node);
    // Shows the on look when `hapticsBool`, else the off look.
    void UpdateSettingsPanel(bool hapticsBool);

private:
    engine::Subscription settingsChanged, click;
};

}  // namespace Ostrel
