#include "engine/render/MeshAsset.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

void MeshAsset::Load(const Json& json, AssetLoader& loader) {
    const int before = loader.errorCount;
    Asset::Load(json, loader);
    if (Parts.empty()) loader.Error("/Parts", "a mesh needs at least one part");
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].segments < 3 || Parts[i].segments > 64)
            loader.Error("/Parts/" + std::to_string(i) + "/segments",
                         Format("expected 3 to 64 sides, got {0}", Parts[i].segments));
    if (loader.errorCount != before) return;
    if (Name.empty()) Name = Id().substr(Id().find_last_of('/') + 1);
    mesh = BuildCompositeMesh(Name, Parts);
}

}  // namespace engine
