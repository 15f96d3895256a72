#pragma once
#include <glm/glm.hpp>

namespace engine {

// The scene's light and air: one directional light, a two-colour ambient
// (from the sky above, from the ground below), linear distance fog and an
// optional sky gradient. Process-wide; a scene builder sets what its scene
// needs. Colours are as authored (sRGB); the GL backend lights in linear
// space and converts each colour once.
struct RenderSettings {
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.35f));  // where the light travels
    glm::vec3 lightColor{1.0f, 0.97f, 0.9f};
    // The ambient light from the sky: what up-facing surfaces receive, and
    // the one ambient of the software rasterizer.
    glm::vec3 ambientColor{0.42f, 0.45f, 0.52f};
    // The ambient light bounced off the ground: what down-facing surfaces
    // receive; the same as ambientColor gives one flat ambient.
    glm::vec3 ambientGroundColor{0.42f, 0.45f, 0.52f};
    bool fog = true;
    glm::vec3 fogColor{0.55f, 0.75f, 0.95f};
    float fogStart = 40.0f;  // distance from the camera, world units
    float fogEnd = 120.0f;
    // With a sky, a gradient from the horizon colour up to the top colour
    // fills what no mesh covers, in place of the camera's background colour.
    bool sky = false;
    glm::vec3 skyTopColor{0.36f, 0.62f, 0.9f};
    glm::vec3 skyHorizonColor{0.78f, 0.88f, 0.95f};
    // Light on the grazing edges of creature materials (Material::creature),
    // so creatures stand out from the ground; black for none.
    glm::vec3 rimColor{0.0f};
    // Blob shadows lie on this height unless a BlobShadow says otherwise.
    float shadowGroundHeight = 0.0f;

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    void Reset() { *this = RenderSettings{}; }
};

}  // namespace engine
