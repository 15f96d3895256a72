// What content may use of the renderer: assets by "type", components by name.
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
}

}  // namespace engine
