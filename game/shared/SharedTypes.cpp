/*
 * Registers the shared components with the engine's content types; a static flag makes each call
 * after the first return at once.
 */
#include "game/shared/SharedTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/shared/Fading.h"
#include "game/shared/ResetSystem.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {

void RegisterSharedTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<Fading, ResetSystem, VibrationsSystem>();
}

}  // namespace Ostrel
