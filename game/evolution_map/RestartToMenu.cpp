#include "game/evolution_map/RestartToMenu.h"

#include "game/world/Fading.h"

namespace Ostrel {

void RestartToMenu() {
    if (Fading* fading = Fading::i.Get()) fading->GameRestart();
}

}  // namespace Ostrel
