/*
 * Moves a single card from icon to icon by reparenting it, and remembers the icon beneath it as
 * lastIcon. UpdateInformation gives the old icon its parts back, hides those of the new one and
 * settles on it; a later tap raises OnChooseClicked with that icon.
 */
#include "game/evolution_map/EvolutionMapCard.h"

#include "engine/physics/FlatBoxCollider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/data/ScriptableCreature.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/MapTweens.h"

namespace Ostrel {

void EvolutionMapCard::Fields(engine::FieldVisitor& v) {
    v.Field("icon", icon);
    v.Field("button", button);
    v.Field("background", background);
}

void EvolutionMapCard::ShowIconParts(EvolutionIcon* evolutionIcon, bool on) {
    engine::Node* n = evolutionIcon->GetNode();
    if (engine::Node* first = n->GetChild(0)) first->SetActive(on);
    // The icon's own tap box goes while the card covers it, so taps reach the card.
    if (auto* box = n->GetComponent<engine::FlatBoxCollider>()) box->SetEnabled(on);
}

void EvolutionMapCard::UpdateInformation(EvolutionIcon* evolutionIcon) {
    if (!evolutionIcon) return;
    // Restoring comes before hiding, so calling this twice with the same icon still ends with its
    // parts hidden.
    if (EvolutionIcon* previous = lastIcon.Get()) ShowIconParts(previous, true);
    lastIcon = evolutionIcon;
    GetNode()->SetActive(true);
    ShowIconParts(evolutionIcon, false);
    if (ScriptableCreature* creature = evolutionIcon->GetCreature()) {
        if (engine::SpriteRenderer* r = icon.Get(); r && creature->Silhouette) r->sprite = creature->Silhouette->Sprite();
        if (engine::SpriteRenderer* r = background.Get(); r && creature->BackgroundSprite)
            r->sprite = creature->BackgroundSprite->Sprite();
    }
    engine::Node* n = GetNode();
    // As a child with a zero offset and unit scale, the card follows the icon's drift and takes on
    // its size.
    n->SetParent(evolutionIcon->GetNode(), false);
    n->SetLocalScale(glm::vec3(1.0f));
    n->SetLocalPosition(glm::vec3(0.0f));
}

void EvolutionMapCard::ShakeEffect() {
    engine::Tween::PunchScale(GetNode(), glm::vec3(kPunch), kPunchSeconds, kPunchVibrato, 1.0f);
}

void EvolutionMapCard::OnTapped() {
    // The icon is null if nothing has been inspected yet, so listeners must accept that.
    OnChooseClicked.Raise(lastIcon.Get());
    if (engine::SpriteRenderer* r = button.Get()) PunchFromRest(r->GetNode(), -kPunch, kPunchSeconds, kPunchVibrato);
}

}  // namespace Ostrel
