#pragma once
#include <cmath>
#include <glm/glm.hpp>

namespace engine {

// Authored colours are sRGB; light adds up in linear space. These are the
// exact sRGB curves (the GL shaders carry the same ones).
inline float SrgbToLinear(float c) {
    return c <= 0.04045f ? c / 12.92f : std::pow((c + 0.055f) / 1.055f, 2.4f);
}
inline float LinearToSrgb(float c) {
    return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}
inline glm::vec3 SrgbToLinear(const glm::vec3& c) { return {SrgbToLinear(c.x), SrgbToLinear(c.y), SrgbToLinear(c.z)}; }
inline glm::vec4 SrgbToLinear(const glm::vec4& c) { return {SrgbToLinear(glm::vec3(c)), c.w}; }  // alpha is linear
inline glm::vec3 LinearToSrgb(const glm::vec3& c) { return {LinearToSrgb(c.x), LinearToSrgb(c.y), LinearToSrgb(c.z)}; }

}  // namespace engine
