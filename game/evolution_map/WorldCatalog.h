#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "game/framework/EvolutionSaveData.h"
#include "game/data/ScriptableTheme.h"
#include "game/shared/WorldList.h"

namespace Ostrel {

// The worlds and their starting records as authored in the scene, for the
// evolution map to unlock the next world while the menu does not list them.
class WorldCatalog : public engine::Component, public WorldList {
public:
    std::vector<ScriptableTheme*> worldsArray;
    std::vector<EvolutionSaveData> defaultData;

    void Fields(engine::FieldVisitor& v) {
        v.Field("worldsArray", worldsArray);
        v.Field("defaultData", defaultData);
    }
    const std::vector<ScriptableTheme*>& GetWorlds() const override { return worldsArray; }
    const std::vector<EvolutionSaveData>& GetDefaultData() const override { return defaultData; }
};

}  // namespace Ostrel
