#pragma once
#include <glm/glm.hpp>
#include <limits>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/render/RenderSettings.h"

namespace Ostrel {

// How a stage's light and air differ from the game scene's SceneLight: its
// sky gradient, hemisphere ambient, sun, fog and the creatures' rim light,
// so each stage has its own time of day. Every field is optional; one left
// out keeps the scene's value.
struct StageLook {
    // What a field holds while the stage leaves it to the scene (no colour
    // or distance in content can be these).
    static constexpr glm::vec4 kNoColour{-1.0f};
    static constexpr float kNoDistance = std::numeric_limits<float>::quiet_NaN();

    glm::vec4 SkyTop = kNoColour;
    glm::vec4 SkyHorizon = kNoColour;
    glm::vec4 AmbientSky = kNoColour;
    glm::vec4 AmbientGround = kNoColour;
    glm::vec4 Sun = kNoColour;
    glm::vec4 Fog = kNoColour;
    float FogStart = kNoDistance;  // metres from the camera
    float FogEnd = kNoDistance;
    glm::vec4 Rim = kNoColour;

    void Fields(engine::FieldVisitor& v) {
        v.Colour("SkyTop", SkyTop);
        v.Colour("SkyHorizon", SkyHorizon);
        v.Colour("AmbientSky", AmbientSky);
        v.Colour("AmbientGround", AmbientGround);
        v.Colour("Sun", Sun);
        v.Colour("Fog", Fog);
        v.Field("FogStart", FogStart);
        v.Field("FogEnd", FogEnd);
        v.Colour("Rim", Rim);
    }

    // A message per bad field, as (field name, problem): colour channels
    // outside 0..1, a negative fog distance, a fog that ends before it starts.
    std::vector<std::pair<std::string, std::string>> Problems() const;
    // Writes the fields the stage gives over `settings`.
    void ApplyTo(engine::RenderSettings& settings) const;
};

}  // namespace Ostrel
