#include "game/interactions/InteractionTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/interactions/DemolishComponent.h"
#include "game/interactions/VibrationsSystem.h"

namespace Ostrel {

void RegisterInteractionTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::ComponentRegistry::Register<VibrationsSystem>("VibrationsSystem");
    engine::ComponentRegistry::Register<DemolishComponent>("DemolishComponent");
}

}  // namespace Ostrel
