#include "game/data/DataTypes.h"

#include "engine/assets/ContentTypes.h"
#include "engine/assets/ResourcePaths.h"
#include "game/data/PlayerDataInstaller.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"

namespace Ostrel {

void RegisterDataTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::RegisterContent<ScriptableTheme>();
    engine::RegisterContent<ScriptableStage>();
    engine::RegisterContent<ScriptableCreature>();
    engine::RegisterContent<ScriptableEvolutionChart>();
    engine::RegisterContent<PlayerDataInstaller>();
    engine::MapResourcePath("Stages", "stages");
}

}  // namespace Ostrel
