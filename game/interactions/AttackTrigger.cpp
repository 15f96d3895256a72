#include "game/interactions/AttackTrigger.h"

#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void AttackTrigger::RefreshLinks() {
    engine::Node* food = GetNode()->Parent();
    foodTransform = food;
    engine::Node* root = food ? food->Parent() : nullptr;
    unitComponent = root ? root->GetComponent<UnitComponent>() : nullptr;
    brainComponent = root ? root->GetComponent<BrainComponent>() : nullptr;
    playerComponent = root ? root->GetComponent<PlayerComponent>() : nullptr;
    evolutionComponent = root ? root->GetComponent<EvolutionComponent>() : nullptr;
}

}  // namespace Ostrel
