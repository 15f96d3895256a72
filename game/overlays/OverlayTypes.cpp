/*
 * Hands the overlay classes to the engine's content registry in a single call, with a static flag,
 * set before the registration itself, that makes every call after the first return at once.
 */
#include "game/overlays/OverlayTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/overlays/EdibilityMarkersSystem.h"
#include "game/overlays/HealthbarComponent.h"
#include "game/overlays/HealthbarsScreenUI.h"
#include "game/overlays/HealthbarsSystem.h"
#include "game/overlays/LeveltextComponent.h"
#include "game/overlays/LeveltextsSystem.h"

namespace Ostrel {

void RegisterOverlayTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<HealthbarsScreenUI, HealthbarComponent, HealthbarsSystem, LeveltextComponent,
                            LeveltextsSystem, EdibilityMarkersSystem>();
}

}  // namespace Ostrel
