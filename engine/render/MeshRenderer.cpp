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

namespace {
// Depth first, inactive nodes included, without a list: the first body
// renderer, noting the first renderer of any kind in `first` on the way.
MeshRenderer* FirstBody(const Node& n, MeshRenderer*& first) {
    for (const auto& c : n.Components()) {
        if (c->IsDestroying()) continue;
        if (auto* r = dynamic_cast<MeshRenderer*>(c.get())) {
            if (r->isBody) return r;
            if (!first) first = r;
        }
    }
    for (const Node* child : n.Children())
        if (MeshRenderer* body = FirstBody(*child, first)) return body;
    return nullptr;
}
}  // namespace

MeshRenderer* MeshRenderer::FindBody(const Node* model) {
    if (!model) return nullptr;
    MeshRenderer* first = nullptr;
    MeshRenderer* body = FirstBody(*model, first);
    return body ? body : first;
}

}  // namespace engine
