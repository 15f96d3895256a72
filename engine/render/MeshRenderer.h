#pragma once
#include <string>

#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

class FieldVisitor;
class FrameCollector;
class MaterialAsset;
struct MeshBatch;
class MeshAsset;

// Draws a mesh with a material at its node. Swapping the material at run
// time is a pointer assignment; renderers with the same mesh and material are
// drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    MeshPtr mesh;
    MaterialPtr material;
    // The renderer of a model whose material the game swaps (a creature's skin).
    bool isBody = false;
    // Authored in content: the mesh and material assets ("mesh": "meshes/pine",
    // "material": "materials/bark"), taken on creation where code has not set
    // mesh or material itself.
    const MeshAsset* meshAsset = nullptr;
    const MaterialAsset* materialAsset = nullptr;

    void Fields(FieldVisitor& v);
    // Takes the authored assets where mesh or material is unset; creation does
    // it, snapshots of copies that never come to life call it themselves.
    void TakeAuthoredAssets();

    // The mesh's name, empty without a mesh.
    const std::string& MeshName() const;
    void SetMaterial(MaterialPtr m) { material = std::move(m); }
    const MaterialPtr& GetMaterial() const { return material; }

    // The body renderer of a model: the one marked isBody under `model`
    // (depth first, inactive nodes included), else the first renderer there.
    static MeshRenderer* FindBody(const Node* model);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override { RendererList<MeshRenderer>::Remove(this); }

private:
    friend class RendererList<MeshRenderer>;
    friend class FrameCollector;
    friend class CullGroups;
    int listSlot = -1;
    // The main collector's batch for this mesh and material, valid while its
    // batch set is unchanged (see FrameCollector::batchEpoch).
    struct BatchHint {
        unsigned long long epoch = 0;
        const Mesh* mesh = nullptr;
        const Material* material = nullptr;
        MeshBatch* batch = nullptr;
    } batchHint;
    // The creature whose bound holds this mesh, for one collector's groups
    // (see CullGroups): valid while the stamp and the mesh are as measured.
    struct CullHint {
        uint64_t owner = 0;
        int group = 0;
        uint32_t stamp = 0;
        const Mesh* mesh = nullptr;
        uint32_t meshVersion = 0;
        size_t meshVertices = 0;
    } cullHint;
};

}  // namespace engine
