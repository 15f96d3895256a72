/*
 * Turns a contact on the player's hiring volume into OnHiringEntered and leaves the choice of who
 * joins to the listeners.
 */
#include "game/interactions/HiringComponent.h"

#include "engine/assets/Reflection.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void HiringComponent::Fields(engine::FieldVisitor& v) { v.Field("teammatePoints", teammatePoints); }

void HiringComponent::OnContactEnter(engine::Collider& other) {
    UnitComponent* unit = other.GetNode()->GetComponent<UnitComponent>();
    if (!unit || unit->GetComponent<PlayerComponent>()) return;
    // Searched through the parents, because the volume sits below the creature root.
    if (!GetNode()->GetComponentInParent<PlayerComponent>()) return;
    OnHiringEntered.Raise(unit);
}

}  // namespace Ostrel
