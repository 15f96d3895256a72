/*
 * Passes the restart to the current ResetSystem; without one nothing happens.
 */
#include "game/evolution_map/RestartToMenu.h"

#include "game/shared/ResetSystem.h"

namespace Ostrel {

void RestartToMenu() {
    if (ResetSystem* reset = ResetSystem::i.Get()) reset->ResetData(true);
}

}  // namespace Ostrel
