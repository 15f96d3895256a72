#include "game/world/WorldTypes.h"

namespace Ostrel {

void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    done = true;
}

}  // namespace Ostrel
