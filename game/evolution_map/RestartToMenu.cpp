#include "game/evolution_map/RestartToMenu.h"

#include "game/shared/Fading.h"

namespace Ostrel {

void RestartToMenu() {
    if (Fading* fading = Fading::i.Get()) fading->GameRestart();
}

}  // namespace Ostrel
