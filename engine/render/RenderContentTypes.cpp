// What content may use of the renderer: assets by "type", components by name.
#include "engine/animation/Animator.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/render/BlobShadow.h"
#include "engine/render/Camera.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/MaterialAsset.h"
#include "engine/render/MeshAsset.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleBurst.h"
#include "engine/render/Renderer.h"
#include "engine/render/SceneLight.h"
#include "engine/render/SpriteRenderer.h"

namespace engine {

void Renderer::RegisterContentTypes() {
    AssetTypes::Register<MeshAsset>("Mesh");
    AssetTypes::Register<MaterialAsset>("Material");
    ComponentRegistry::Register<MeshRenderer>("MeshRenderer");
    ComponentRegistry::Register<SpriteRenderer>("SpriteRenderer");
    ComponentRegistry::Register<LineRenderer>("LineRenderer");
    ComponentRegistry::Register<ParticleBurst>("ParticleBurst");
    ComponentRegistry::Register<BlobShadow>("BlobShadow");
    ComponentRegistry::Register<Camera>("Camera");
    ComponentRegistry::Register<SceneLight>("SceneLight");
    // What only draws: an animated part carrying nothing else may stay
    // unposed while off screen.
    for (std::type_index drawn : {std::type_index(typeid(MeshRenderer)), std::type_index(typeid(BlobShadow)),
                                  std::type_index(typeid(SpriteRenderer)), std::type_index(typeid(LineRenderer))})
        Animator::CountAsPicture(drawn);
}

}  // namespace engine
