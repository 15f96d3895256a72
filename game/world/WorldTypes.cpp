/*
 * Registers the world systems and components, and the callers they rely on, with the engine's
 * content registry. A new type that scene content should name has to join one of these lists as
 * well as the includes.
 */
#include "game/world/WorldTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/shared/CallersComponent.h"
#include "game/world/CallerComponents.h"
#include "game/world/ChunkSystem.h"
#include "game/world/MenuSystem.h"
#include "game/world/PauseSystem.h"
#include "game/world/PlayerLoadingSystem.h"
#include "game/world/PointComponent.h"
#include "game/world/PointSystem.h"
#include "game/world/ProgressSystem.h"
#include "game/world/StageLoadingSystem.h"
#include "game/world/UnloadComponent.h"
#include "game/world/UnloadingSystem.h"
#include "game/world/WorldLoadingSystem.h"

namespace Ostrel {

void RegisterWorldTypes() {
    // Kept across calls and set before registering, so a repeated call returns without registering
    // the types again.
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<CallersComponent, ChunkCallerComponent, PointCallerComponent, ObjectCallerComponent>();
    engine::RegisterContent<ChunkSystem, PointComponent, PointSystem, UnloadComponent, UnloadingSystem>();
    engine::RegisterContent<WorldLoadingSystem, StageLoadingSystem, PlayerLoadingSystem>();
    engine::RegisterContent<MenuSystem, ProgressSystem, PauseSystem>();
}

}  // namespace Ostrel
