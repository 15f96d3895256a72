/*
 * Loads a mesh asset either by baking its primitive parts or by reading a glTF file. Problems go
 * to the loader as errors, and a mesh built from parts is made only if none were added.
 */
#include "engine/render/MeshAsset.h"

#include <filesystem>

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/GltfMesh.h"

namespace engine {

void MeshAsset::Load(const Json& json, AssetLoader& loader) {
    const int before = loader.errorCount;
    Asset::Load(json, loader);
    // "meshes/pine" gives "pine"; without a slash, npos + 1 is 0 and the whole id is kept.
    if (Name.empty()) Name = Id().substr(Id().find_last_of('/') + 1);
    if (!File.empty()) {
        if (!Parts.empty()) loader.Error("/File", "a mesh has either Parts or a File, not both");
        else LoadFile(loader);
        return;
    }
    if (Parts.empty()) loader.Error("/Parts", "a mesh needs at least one part (or a glTF File)");
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].segments < 3 || Parts[i].segments > 64)
            loader.Error("/Parts/" + std::to_string(i) + "/segments",
                         Format("expected 3 to 64 sides, got {0}", Parts[i].segments));
    if (loader.errorCount != before) return;
    mesh = BuildCompositeMesh(Name, Parts);
}

void MeshAsset::LoadFile(AssetLoader& loader) {
    const std::filesystem::path relative(File);
    bool climbs = relative.is_absolute();
    // Compares whole path elements, so "../x.glb" is refused while a name such as "a..b.glb"
    // passes.
    for (const auto& part : relative) climbs = climbs || part == "..";
    if (climbs) {
        loader.Error("/File", Format("\"{0}\": expected a path inside the content folder", File));
        return;
    }
    const std::string& root = loader.GetAssets().Root();
    std::string error;
    mesh = LoadGltfMesh(root + "/" + File, root, Name, error);
    if (!mesh) loader.Error("/File", Format("{0}: {1}", File, error));
}

}  // namespace engine
