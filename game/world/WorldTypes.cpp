#include "game/world/WorldTypes.h"

#include "engine/assets/ComponentRegistry.h"
#include "game/world/CallerComponents.h"
#include "game/world/ChunkSystem.h"
#include "game/world/PointComponent.h"
#include "game/world/PlayerLoadingSystem.h"
#include "game/world/PointSystem.h"
#include "game/world/ResetSystem.h"
#include "game/world/StageLoadingSystem.h"
#include "game/world/UnloadComponent.h"
#include "game/world/UnloadingSystem.h"
#include "game/world/WorldLoadingSystem.h"

namespace Ostrel {

void RegisterWorldTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    ComponentRegistry::Register<ResetSystem>("ResetSystem");
    ComponentRegistry::Register<CallersComponent>("CallersComponent");
    ComponentRegistry::Register<ChunkCallerComponent>("ChunkCallerComponent");
    ComponentRegistry::Register<PointCallerComponent>("PointCallerComponent");
    ComponentRegistry::Register<ObjectCallerComponent>("ObjectCallerComponent");
    ComponentRegistry::Register<ChunkSystem>("ChunkSystem");
    ComponentRegistry::Register<PointComponent>("PointComponent");
    ComponentRegistry::Register<PointSystem>("PointSystem");
    ComponentRegistry::Register<UnloadComponent>("UnloadComponent");
    ComponentRegistry::Register<UnloadingSystem>("UnloadingSystem");
    ComponentRegistry::Register<WorldLoadingSystem>("WorldLoadingSystem");
    ComponentRegistry::Register<StageLoadingSystem>("StageLoadingSystem");
    ComponentRegistry::Register<PlayerLoadingSystem>("PlayerLoadingSystem");
}

}  // namespace Ostrel
