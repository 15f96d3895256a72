#include "game/interactions/AttackTriggerComponent.h"

#include "engine/scene/Node.h"
#include "game/interactions/AttackTrigger.h"

namespace Ostrel {

void AttackTriggerComponent::Link() {
    engine::Node* food = GetNode()->Parent();
    // An idle creature's attack node may be off: look there too.
    attackTrigger = food ? food->GetComponentInChildren<AttackTrigger>(true) : nullptr;
}

void AttackTriggerComponent::OnAnimationEvent(std::string_view name) {
    if (name == "AttackComplete") AttackComplete();
}

void AttackTriggerComponent::AttackComplete() {
    if (!attackTrigger) Link();
    if (AttackTrigger* attack = attackTrigger.Get()) attack->ProcessAttack();
}

}  // namespace Ostrel
