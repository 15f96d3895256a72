#include "game/world/WorldTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/world/ResetSystem.h"

namespace Ostrel {

void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<ResetSystem>();
}

}  // namespace Ostrel
