#include "game/app/GameModule.h"

#include "engine/scene/Scene.h"
#include "game/data/DataTypes.h"

namespace Ostrel {

void RegisterGame() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterDataTypes();
    // The game scene; its composition lives in content and grows with the game.
    engine::Scene::RegisterBuilder(0, [](engine::Scene&) {});
}

}  // namespace Ostrel
