#pragma once
#include <cstddef>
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
class MeshRenderer;

// The creature whose bound holds a drawn mesh, for one collector's groups
// (see CullGroups): valid while the group's stamp is as measured. It sits
// beside the renderer's entry in RendererList, so the walk over the list
// reads packed tags and never the renderers of creatures out of sight.
struct MeshCullTag {
    uint64_t owner = 0;
    int group = 0;
    uint32_t stamp = 0;
    const Mesh* mesh = nullptr;
    uint32_t meshVersion = 0;
    size_t meshVertices = 0;
};
template <>
struct RendererTag<MeshRenderer> {
    using Type = MeshCullTag;
};

// A renderer's mesh: read like a MeshPtr. Setting it marks the node's
// creature bound as changed (Node::NoteExtentChanged), so a swap made while
// the creature is out of sight is measured before the next picture, without
// the collector looking at every part every frame.
class RendererMesh {
public:
    explicit RendererMesh(MeshRenderer& renderer) : owner(renderer) {}
    RendererMesh(const RendererMesh&) = delete;
    RendererMesh& operator=(const RendererMesh& other) { return *this = other.ptr; }
    RendererMesh& operator=(MeshPtr m);

    Mesh* get() const { return ptr.get(); }
    Mesh* operator->() const { return ptr.get(); }
    Mesh& operator*() const { return *ptr; }
    explicit operator bool() const { return ptr != nullptr; }
    operator const MeshPtr&() const { return ptr; }
    const MeshPtr& Ptr() const { return ptr; }
    bool operator==(const RendererMesh& other) const { return ptr == other.ptr; }
    bool operator==(const MeshPtr& other) const { return ptr == other; }
    bool operator==(std::nullptr_t) const { return ptr == nullptr; }

private:
    MeshPtr ptr;
    MeshRenderer& owner;
};

// Draws a mesh with a material at its node. Swapping the material at run
// time is a pointer assignment; renderers with the same mesh and material are
// drawn together in one instanced call.
class MeshRenderer : public Component {
public:
    RendererMesh mesh{*this};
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
};

}  // namespace engine
