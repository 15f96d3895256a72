#pragma once
#include <glm/glm.hpp>
#include <memory>
#include <string>

namespace engine {

enum class Shading { Flat, Smooth };

// How a mesh surface looks. Materials are shared: every renderer that shows
// the same MaterialPtr draws in the same batch, so make one material per
// look (e.g. a creature kind's active and idle skins), not one per object.
struct Material {
    std::string name;
    glm::vec4 color{1.0f};
    Shading shading = Shading::Flat;
    glm::vec3 emissive{0.0f};  // added after lighting; zero for none
    bool unlit = false;        // colour as is, no light or fog (snapshots' silhouettes, markers)
    bool vertexColors = true;  // tint by the mesh's vertex colours (a composite's part colours)
    // Lit as a creature: the scene's rim light on grazing edges and a darker
    // rim at the very outline, so the body reads against the ground.
    bool creature = false;

    static std::shared_ptr<Material> Make(std::string name, glm::vec4 color, Shading shading = Shading::Flat) {
        auto m = std::make_shared<Material>();
        m->name = std::move(name);
        m->color = color;
        m->shading = shading;
        return m;
    }
};
using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
