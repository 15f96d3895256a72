#pragma once
#include <string>

#include "engine/render/Mesh.h"

namespace engine {

// Reads the static meshes of a glTF 2.0 file (".gltf" with its buffers, or
// ".glb") into one mesh named `name`: every triangle primitive of the
// file's scene, placed by its node transforms, its vertex colours multiplied
// by its material's base colour (textures are not drawn). glTF's right-handed
// space is mirrored on x into the game's, so a model that faces +z in the
// modelling tool faces +z here. No buffer outside `folder` is read.
// Returns null with the reason in `error` when the file is missing, not
// glTF, or refers to data it does not have.
MeshPtr LoadGltfMesh(const std::string& path, const std::string& folder, const std::string& name, std::string& error);

}  // namespace engine
