#pragma once
#include <glm/glm.hpp>

namespace engine {

// The scene's light and air: one directional light, ambient light and linear
// distance fog. Process-wide; a scene builder sets what its scene needs.
struct RenderSettings {
    glm::vec3 lightDirection = glm::normalize(glm::vec3(-0.4f, -1.0f, 0.35f));  // where the light travels
    glm::vec3 lightColor{1.0f, 0.97f, 0.9f};
    glm::vec3 ambientColor{0.42f, 0.45f, 0.52f};
    bool fog = true;
    glm::vec3 fogColor{0.55f, 0.75f, 0.95f};
    float fogStart = 40.0f;  // distance from the camera, world units
    float fogEnd = 120.0f;
    // Blob shadows lie on this height unless a BlobShadow says otherwise.
    float shadowGroundHeight = 0.0f;

    static RenderSettings& Current() {
        static RenderSettings settings;
        return settings;
    }
    void Reset() { *this = RenderSettings{}; }
};

}  // namespace engine
