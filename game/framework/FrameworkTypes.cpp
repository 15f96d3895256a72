/*
 * Registers the framework's content classes with the engine and maps two resource paths, all in
 * one call. It keeps no state here, so the result lives entirely in the engine's registries.
 */
#include "game/framework/FrameworkTypes.h"

#include "engine/assets/ContentTypes.h"
#include "engine/assets/ResourcePaths.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/CameraInstaller.h"
#include "game/framework/GameConfig.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/GameStateSetuper.h"
#include "game/framework/ImageAsset.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PoolData.h"
#include "game/framework/PoolInstaller.h"
#include "game/framework/UIManager.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

void RegisterFrameworkTypes() {
    // A class that content refers to by name needs its own line in this list.
    engine::RegisterContent<Pool>();
    engine::RegisterContent<GameConfig>();
    engine::RegisterContent<ImageAsset>();
    engine::RegisterContent<Bootstrap>();
    engine::RegisterContent<GameStateInstaller>();
    engine::RegisterContent<GameStateSetuper>();
    engine::RegisterContent<InjectionsInstaller>();
    engine::RegisterContent<PoolInstaller>();
    engine::RegisterContent<CameraInstaller>();
    engine::RegisterContent<UIManager>();
    engine::RegisterContent<UIScreen>();
    engine::MapResourcePath("Pooling", "pools");  // PoolInstaller's loadingPath
    // The first argument is the path that callers ask for, the second the one it is mapped to.
    engine::MapResourcePath("Prefabs", "templates");
}

}  // namespace Ostrel
