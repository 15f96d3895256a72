#pragma once
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/render/RenderSettings.h"
#include "engine/scene/Component.h"

namespace engine {

// The light and air of a scene written in content: when it comes to life it
// sets RenderSettings (one directional light, the sky and ground ambient,
// distance fog, the sky gradient, the creatures' rim light, the blob
// shadows' ground) for the whole process, so a scene layout places
// one of these where a scene built in code would set RenderSettings itself.
// The defaults are RenderSettings' own.
class SceneLight : public Component {
public:
    glm::vec3 lightDirection = RenderSettings{}.lightDirection;  // where the light travels
    glm::vec4 lightColor{RenderSettings{}.lightColor, 1.0f};
    glm::vec4 ambientColor{RenderSettings{}.ambientColor, 1.0f};
    glm::vec4 ambientGroundColor{RenderSettings{}.ambientGroundColor, 1.0f};
    bool fog = RenderSettings{}.fog;
    glm::vec4 fogColor{RenderSettings{}.fogColor, 1.0f};
    float fogStart = RenderSettings{}.fogStart;
    float fogEnd = RenderSettings{}.fogEnd;
    bool sky = RenderSettings{}.sky;
    glm::vec4 skyTopColor{RenderSettings{}.skyTopColor, 1.0f};
    glm::vec4 skyHorizonColor{RenderSettings{}.skyHorizonColor, 1.0f};
    glm::vec4 rimColor{RenderSettings{}.rimColor, 1.0f};
    float shadowGroundHeight = RenderSettings{}.shadowGroundHeight;

    void Fields(FieldVisitor& v) {
        v.Field("lightDirection", lightDirection);
        v.Colour("lightColor", lightColor);
        v.Colour("ambientColor", ambientColor);
        v.Colour("ambientGroundColor", ambientGroundColor);
        v.Field("fog", fog);
        v.Colour("fogColor", fogColor);
        v.Field("fogStart", fogStart);
        v.Field("fogEnd", fogEnd);
        v.Field("sky", sky);
        v.Colour("skyTopColor", skyTopColor);
        v.Colour("skyHorizonColor", skyHorizonColor);
        v.Colour("rimColor", rimColor);
        v.Field("shadowGroundHeight", shadowGroundHeight);
    }

    // Writes the fields into RenderSettings::Current() (creation does it).
    void Apply() const {
        RenderSettings& s = RenderSettings::Current();
        // A zero direction would light nothing; straight down stands in.
        s.lightDirection = glm::length(lightDirection) > 1e-6f ? glm::normalize(lightDirection) : glm::vec3(0, -1, 0);
        s.lightColor = glm::vec3(lightColor);
        s.ambientColor = glm::vec3(ambientColor);
        s.ambientGroundColor = glm::vec3(ambientGroundColor);
        s.fog = fog;
        s.fogColor = glm::vec3(fogColor);
        s.fogStart = fogStart;
        s.fogEnd = fogEnd;
        s.sky = sky;
        s.skyTopColor = glm::vec3(skyTopColor);
        s.skyHorizonColor = glm::vec3(skyHorizonColor);
        s.rimColor = glm::vec3(rimColor);
        s.shadowGroundHeight = shadowGroundHeight;
    }
    void OnCreate() override { Apply(); }
};

}  // namespace engine
