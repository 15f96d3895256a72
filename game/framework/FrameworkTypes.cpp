#include "game/framework/FrameworkTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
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
    using engine::ComponentRegistry;
    engine::AssetTypes::Register<Pool>("Pool");
    engine::AssetTypes::Register<GameConfig>("GameConfig");
    engine::AssetTypes::Register<ImageAsset>("Image");
    ComponentRegistry::Register<Bootstrap>("Bootstrap");
    ComponentRegistry::Register<GameStateInstaller>("GameStateInstaller");
    ComponentRegistry::Register<GameStateSetuper>("GameStateSetuper");
    ComponentRegistry::Register<InjectionsInstaller>("InjectionsInstaller");
    ComponentRegistry::Register<PoolInstaller>("PoolInstaller");
    ComponentRegistry::Register<CameraInstaller>("CameraInstaller");
    ComponentRegistry::Register<UIManager>("UIManager");
    ComponentRegistry::Register<UIScreen>("UIScreen");
}

}  // namespace Ostrel
