#include "engine/render/MeshRenderer.h"

#include <vector>

#include "engine/scene/Node.h"

namespace engine {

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
