/*
 * Reads the asset's fields, then builds a new shared Material from them; if reading raised the
 * loader's error count, `material` is left as it was.
 */
#include "engine/render/MaterialAsset.h"

#include "engine/assets/Assets.h"

namespace engine {

void MaterialAsset::Load(const Json& json, AssetLoader& loader) {
    const int before = loader.errorCount;
    Asset::Load(json, loader);
    if (loader.errorCount != before) return;
    material = Material::Make(Id().substr(Id().find_last_of('/') + 1), Colour, ShadingMode);
    material->emissive = Emissive;
    material->unlit = Unlit;
    material->vertexColors = VertexColors;
    material->creature = Creature;
}

}  // namespace engine
