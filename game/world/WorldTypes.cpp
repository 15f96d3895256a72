#include "game/world/WorldTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/world/ResetSystem.h"

namespace Ostrel {

void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<ResetSystem>("ResetSystem");
}

}  // namespace Ostrel
