/*
 * Checks a stage's light and air settings and lays them over the scene's render settings. Both
 * jobs rest on the Given helpers, which tell a value from the content apart from the marker for a
 * field left out. Problems only reports and changes nothing; ApplyTo doesn't call it, so checking
 * is up to the loading code.
 */
#include "game/data/StageLook.h"

#include <cmath>

#include "engine/core/Log.h"

namespace Ostrel {
namespace {

// Compares the whole vector, so a colour with a single channel at -1 still counts as given and
// Problems reports it.
bool Given(const glm::vec4& c) { return c != StageLook::kNoColour; }
// NaN is unequal even to itself, so a comparison with kNoDistance could not find the marker.
bool Given(float d) { return !std::isnan(d); }

}  // namespace

std::vector<std::pair<std::string, std::string>> StageLook::Problems() const {
    std::vector<std::pair<std::string, std::string>> problems;
    const std::pair<const char*, const glm::vec4*> colours[] = {
        {"SkyTop", &SkyTop}, {"SkyHorizon", &SkyHorizon}, {"AmbientSky", &AmbientSky}, {"AmbientGround", &AmbientGround},
        {"Sun", &Sun},       {"Fog", &Fog},               {"Rim", &Rim}};
    // Alpha is checked too, although ApplyTo copies only red, green and blue.
    for (auto [name, c] : colours)
        if (Given(*c) && glm::any(glm::lessThan(*c, glm::vec4(0.0f)) || glm::greaterThan(*c, glm::vec4(1.0f))))
            problems.emplace_back(name, "expected colour channels from 0 to 1 (or \"#rrggbb\")");
    for (auto [name, d] : {std::pair{"FogStart", FogStart}, std::pair{"FogEnd", FogEnd}})
        if (Given(d) && !(d >= 0.0f && std::isfinite(d)))
            problems.emplace_back(name, engine::Format("expected a distance of 0 metres or more, got {0}", d));
    // Compared only when the stage gives both ends; equal distances are a problem as well, since
    // the fog would have no depth.
    if (Given(FogStart) && Given(FogEnd) && FogEnd <= FogStart)
        problems.emplace_back("FogEnd", engine::Format("the fog ends at {0} m, not beyond where it starts ({1} m)",
                                                       FogEnd, FogStart));
    return problems;
}

void StageLook::ApplyTo(engine::RenderSettings& s) const {
    auto put = [](const glm::vec4& from, glm::vec3& to) {
        if (Given(from)) to = glm::vec3(from);
    };
    put(SkyTop, s.skyTopColor);
    put(SkyHorizon, s.skyHorizonColor);
    put(AmbientSky, s.ambientColor);
    put(AmbientGround, s.ambientGroundColor);
    put(Sun, s.lightColor);
    put(Fog, s.fogColor);
    put(Rim, s.rimColor);
    // With a scene fog from 20 to 60 and a stage that gives only FogStart 80, the end is moved to
    // 81.
    if (Given(FogStart)) s.fogStart = FogStart;
    if (Given(FogEnd)) s.fogEnd = FogEnd;
    // A stage that moves one end of the fog past the scene's other keeps a
    // fog that still thins outwards.
    if (s.fogEnd <= s.fogStart) s.fogEnd = s.fogStart + 1.0f;
}

}  // namespace Ostrel
