#pragma once
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/render/CompositeMesh.h"

namespace engine {

// A model made of primitives, as content describes it:
//
//   {"type": "Mesh", "Name": "Pine",
//    "Parts": [{"shape": "Cylinder", "position": [0, 0.5, 0], "scale": [0.3, 1, 0.3], "color": "#6b4a2b"},
//              {"shape": "Cone", "position": [0, 1.6, 0], "scale": [1.4, 1.8, 1.4], "color": "#2f7d3a"}]}
//
// The parts are baked into one mesh when the content loads; every renderer
// that names the asset shows that same mesh, so they all draw in one batch.
// "Name" is the mesh's name that game code reads (the demolition pool keys on
// it); it defaults to the file's name ("pine" for meshes/pine). A mesh needs
// at least one part; "segments" (sides of round shapes) is 3 to 64.
//
// Or a model from a modelling tool, a glTF 2.0 file under the content folder
// (GltfMesh.h says what is read of it):
//
//   {"type": "Mesh", "Name": "Stump", "File": "models/stump.glb"}
class MeshAsset : public Asset {
public:
    std::string Name;
    std::vector<MeshPart> Parts;
    std::string File;  // under the content folder; instead of Parts

    void Fields(FieldVisitor& v) override {
        v.Field("Name", Name);
        v.Field("Parts", Parts);
        v.Field("File", File);
    }

    // The baked mesh; null when the file was broken (its errors are in the content report).
    const MeshPtr& Get() const { return mesh; }

protected:
    void Load(const Json& json, AssetLoader& loader) override;

private:
    void LoadFile(AssetLoader& loader);
    MeshPtr mesh;
};

}  // namespace engine
