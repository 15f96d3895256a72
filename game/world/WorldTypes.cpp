#include "game/world/WorldTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/world/CallerComponents.h"
#include "game/world/ChunkSystem.h"
#include "game/world/PlayerLoadingSystem.h"
#include "game/world/PointComponent.h"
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
    engine::RegisterContent<ResetSystem>();
    engine::RegisterContent<CallersComponent>();
    engine::RegisterContent<ChunkCallerComponent>();
    engine::RegisterContent<PointCallerComponent>();
    engine::RegisterContent<ObjectCallerComponent>();
    engine::RegisterContent<ChunkSystem>();
    engine::RegisterContent<PointComponent>();
    engine::RegisterContent<PointSystem>();
    engine::RegisterContent<UnloadComponent>();
    engine::RegisterContent<UnloadingSystem>();
    engine::RegisterContent<WorldLoadingSystem>();
    engine::RegisterContent<StageLoadingSystem>();
    engine::RegisterContent<PlayerLoadingSystem>();
}

}  // namespace Ostrel
