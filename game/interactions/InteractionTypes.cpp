#include "game/interactions/InteractionTypes.h"

namespace Ostrel {

void RegisterInteractionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace Ostrel
