#include "game/creatures/CreatureTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DamageListener.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/DisablerComponent.h"
#include "game/creatures/FloatingJoystickEvolution.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/GameplayScreenUI.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/InputSystem.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/MovementSystem.h"
#include "game/creatures/PoisonComponent.h"
#include "game/creatures/TargetComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void RegisterCreatureTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    ComponentRegistry::Register<BrainComponent>("BrainComponent");
    ComponentRegistry::Register<UnitComponent>("UnitComponent");
    ComponentRegistry::Register<MoveComponent>("MoveComponent");
    ComponentRegistry::Register<FoodComponent>("FoodComponent");
    ComponentRegistry::Register<LevelComponent>("LevelComponent");
    ComponentRegistry::Register<HealthComponent>("HealthComponent");
    ComponentRegistry::Register<DeathComponent>("DeathComponent");
    ComponentRegistry::Register<DisablerComponent>("DisablerComponent");
    ComponentRegistry::Register<PoisonComponent>("PoisonComponent");
    ComponentRegistry::Register<DamageListener>("DamageListener");
    ComponentRegistry::Register<TargetComponent>("TargetComponent");
    ComponentRegistry::Register<MovementSystem>("MovementSystem");
    ComponentRegistry::Register<InputSystem>("InputSystem");
    ComponentRegistry::Register<GameplayScreenUI>("GameplayScreenUI");
    ComponentRegistry::Register<FloatingJoystickEvolution>("FloatingJoystickEvolution");
}

}  // namespace Ostrel
