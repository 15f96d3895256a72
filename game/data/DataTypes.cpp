#include "game/data/DataTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/data/PlayerDataInstaller.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"

namespace Ostrel {

void RegisterDataTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::AssetTypes::Register<ScriptableTheme>("ScriptableTheme");
    engine::AssetTypes::Register<ScriptableStage>("ScriptableStage");
    engine::AssetTypes::Register<ScriptableCreature>("ScriptableCreature");
    engine::AssetTypes::Register<ScriptableEvolutionChart>("ScriptableEvolutionChart");
    engine::ComponentRegistry::Register<PlayerDataInstaller>("PlayerDataInstaller");
}

}  // namespace Ostrel
