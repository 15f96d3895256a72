/*
 * Loads a stage, then reports bad look values as load errors.
 */
#include "game/data/ScriptableStage.h"

#include "engine/assets/Assets.h"

namespace Ostrel {

void ScriptableStage::Load(const engine::Json& json, engine::AssetLoader& loader) {
    engine::Asset::Load(json, loader);
    // Must follow the base load, which fills Look; a path reads like "/Look/FogEnd".
    for (const auto& [field, problem] : Look.Problems()) loader.Error("/Look/" + field, problem);
}

}  // namespace Ostrel
