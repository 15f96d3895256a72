#include "game/interactions/TriggerSystem.h"

#include "game/creatures/CreatureQueries.h"
#include "game/creatures/TriggerComponent.h"

namespace Ostrel {

void TriggerSystem::OnInit() {
    // Replacing the subscription drops the one of an earlier activation.
    entered = TriggerComponent::OnEnteredTrigger.Subscribe(&TriggerSystem::OnFunctionTriggered);
}

void TriggerSystem::OnFunctionTriggered(TriggerComponent* attackerTrigger, engine::Collider& victimCollider) {
    if (!attackerTrigger || !IsGameState(EGamestate::Gameplay)) return;
    attackerTrigger->TriggerFunction(victimCollider);
}

}  // namespace Ostrel
