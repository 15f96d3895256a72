#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/scene/Node.h"

namespace engine {

RendererMesh& RendererMesh::operator=(MeshPtr m) {
    ptr = std::move(m);
    if (Node* n = owner.GetNode()) n->NoteExtentChanged();
    return *this;
}

void MeshRenderer::Fields(FieldVisitor& v) {
    v.Field("mesh", meshAsset);
    v.Field("material", materialAsset);
    v.Field("isBody", isBody);
}

void MeshRenderer::TakeAuthoredAssets() {
    if (meshAsset && !mesh) mesh = meshAsset->Get();
    if (materialAsset && !material) material = materialAsset->Get();
}

void MeshRenderer::OnCreate() { TakeAuthoredAssets(); }

void MeshRenderer::OnEnable() {
    RendererList<MeshRenderer>::Add(this);
    GetNode()->NoteExtentChanged();  // a creature's bound takes the new part in
}

const std::string& MeshRenderer::MeshName() const {
    static const std::string none;
    return mesh ? mesh->name : none;
}

MeshRenderer* MeshRenderer::FindBody(const Node* model) {
    if (!model) return nullptr;
    std::vector<MeshRenderer*> all;
    model->GetComponentsInChildren<MeshRenderer>(all, true);
    for (MeshRenderer* r : all)
        if (r->isBody) return r;
    return all.empty() ? nullptr : all.front();
}

}  // namespace engine
