/*
 * Subscribes to the two class-wide contact events and passes each contact to its trigger's
 * TriggerFunction, provided the game is in Gameplay.
 */
#include "game/interactions/TriggerSystem.h"

#include "game/creatures/CreatureQueries.h"
#include "game/creatures/TriggerComponent.h"
#include "game/interactions/CatchTrigger.h"

namespace Ostrel {

void TriggerSystem::OnInit() {
    // Replacing a subscription drops the one of an earlier activation.
    entered = TriggerComponent::OnEnteredTrigger.Subscribe(&TriggerSystem::OnFunctionTriggered);
    staying = CatchTrigger::OnCatcherStay.Subscribe(&TriggerSystem::OnFunctionStaying);
}

void TriggerSystem::OnFunctionTriggered(TriggerComponent* attackerTrigger, engine::Collider& victimCollider) {
    if (!attackerTrigger || !IsGameState(EGamestate::Gameplay)) return;
    attackerTrigger->TriggerFunction(victimCollider);
}

void TriggerSystem::OnFunctionStaying(CatchTrigger* catchTrigger, engine::Collider& victimCollider) {
    // Goes through the entry handler, so lasting overlaps meet the same null check and state gate,
    // and a catch trigger gets the same TriggerFunction call for both.
    OnFunctionTriggered(catchTrigger, victimCollider);
}

}  // namespace Ostrel
