#pragma once
#include "engine/core/Event.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"
#include "engine/ui/WorldTaps.h"

namespace Ostrel {

class EvolutionIcon;

// The information card that sits on the inspected icon of the map; tapping it
// chooses that form. Keep one active in the scene, parked out of view: the map
// finds it by kind.
class EvolutionMapCard : public engine::Component, public engine::TapHandler {
public:
    static constexpr float kPunch = 0.25f, kPunchSeconds = 0.3f;
    static constexpr int kPunchVibrato = 6;

    engine::Ref<engine::SpriteRenderer> icon, button, background;
    engine::Event<EvolutionIcon*> OnChooseClicked;

    void Fields(engine::FieldVisitor& v);
    void OnTapped() override;

    EvolutionIcon* LastIcon() const { return lastIcon.Get(); }
    void UpdateInformation(EvolutionIcon* evolutionIcon);
    void ShakeEffect();

private:
    void ShowIconParts(EvolutionIcon* evolutionIcon, bool on);
    engine::Ref<EvolutionIcon> lastIcon;
};

}  // namespace Ostrel
