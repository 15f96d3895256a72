#include "game/interactions/InteractionTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/interactions/VibrationsSystem.h"

namespace Ostrel {

void RegisterInteractionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<VibrationsSystem>();
}

}  // namespace Ostrel
