/*
 * Hands the creature components and systems over to the engine's content registry in a single
 * call, and does so once per process however often it is asked. The type list is the whole
 * contract: a component named in a template or scene is known through this list, so a new authored
 * type has to be added here as well as written. Game code that loads creature content has to call
 * the function before that content is read.
 */
#include "game/creatures/CreatureTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/creatures/AimingComponent.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/BrainSystem.h"
#include "game/creatures/CameraSystem.h"
#include "game/creatures/DamageListener.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/DemolishComponent.h"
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
#include "game/creatures/PushComponent.h"
#include "game/creatures/ResizeComponent.h"
#include "game/creatures/ResizingSystem.h"
#include "game/creatures/TargetComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/creatures/VisionComponent.h"
#include "game/creatures/VisionSystem.h"

namespace Ostrel {

void RegisterCreatureTypes() {
    // The flag lives as long as the process, so a second scene or a second caller finds it set and
    // returns without registering the same types again.
    static bool done = false;
    if (done) return;
    // Set before the registration runs, so a call made from inside it would also return at once.
    done = true;
    engine::RegisterContent<BrainComponent,
                            UnitComponent,
                            MoveComponent,
                            FoodComponent,
                            LevelComponent,
                            HealthComponent,
                            DeathComponent,
                            DemolishComponent,
                            DisablerComponent,
                            PoisonComponent,
                            DamageListener,
                            TargetComponent,
                            VisionComponent,
                            AimingComponent,
                            BrainSystem,
                            VisionSystem,
                            MovementSystem,
                            InputSystem,
                            GameplayScreenUI,
                            FloatingJoystickEvolution,
                            ResizeComponent,
                            ResizingSystem,
                            PushComponent,
                            CameraSystem>();
}

}  // namespace Ostrel
