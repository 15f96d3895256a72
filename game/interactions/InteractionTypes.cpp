/*
 * Hands the interaction systems and components to the engine's content registration in one batch,
 * and does so once however often it is called.
 */
#include "game/interactions/InteractionTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/AttackTriggerComponent.h"
#include "game/interactions/CatchTrigger.h"
#include "game/interactions/MouthTrigger.h"
#include "game/interactions/ProjectileComponent.h"
#include "game/interactions/ProjectileSystem.h"
#include "game/interactions/ThrowingComponent.h"
#include "game/interactions/TriggerSystem.h"
#include "game/interactions/DestructionSystem.h"
#include "game/interactions/HiringComponent.h"
#include "game/interactions/HiringSystem.h"

namespace Ostrel {

void RegisterInteractionTypes() {
    // Set before the registration starts, so a repeated call returns at once.
    static bool done = false;
    if (done) return;
    done = true;
    // A new interaction type has to be added to this list, with its header included above.
    engine::RegisterContent<TriggerSystem, MouthTrigger, AttackTrigger, AttackTriggerComponent, HiringComponent,
                            HiringSystem, DestructionSystem, CatchTrigger, ThrowingComponent, ProjectileComponent,
                            ProjectileSystem>();
}

}  // namespace Ostrel
