#pragma once
#include <glm/glm.hpp>

namespace engine {

// The six planes of what a camera sees (normals inward, unit length), taken
// from its projection * view matrix with clip depth -w..w.
struct Frustum {
    glm::vec4 planes[6];

    static Frustum Of(const glm::mat4& viewProjection) {
        Frustum f;
        auto row = [&](int i) {
            return glm::vec4(viewProjection[0][i], viewProjection[1][i], viewProjection[2][i], viewProjection[3][i]);
        };
        const glm::vec4 x = row(0), y = row(1), z = row(2), w = row(3);
        const glm::vec4 raw[6] = {w + x, w - x, w + y, w - y, w + z, w - z};
        for (int i = 0; i < 6; ++i) {
            const float length = glm::length(glm::vec3(raw[i]));
            f.planes[i] = length > 0.0f ? raw[i] / length : glm::vec4(0.0f, 0.0f, 0.0f, 1.0f);
        }
        return f;
    }

    // True when the whole sphere lies outside one of the planes: nothing of
    // it can be seen. A sphere that only touches the view stays in.
    bool Excludes(const glm::vec3& centre, float radius) const {
        for (const glm::vec4& p : planes)
            if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return true;
        return false;
    }
};

}  // namespace engine
