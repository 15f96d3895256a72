#include "game/overlays/ScreenProjection.h"

#include <cmath>
#include <cstring>

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace Ostrel {

ScreenProjection ScreenProjection::Of(const engine::Camera* camera) {
    ScreenProjection p;
    if (!camera) return p;
    p.view = camera->ViewMatrix();
    p.projection = camera->ProjectionMatrix(engine::Screen::Aspect());
    p.screenSize = {float(engine::Screen::Width()), float(engine::Screen::Height())};
    p.valid = true;
    return p;
}

bool ScreenProjection::SameAs(const ScreenProjection& other) const {
    return valid && other.valid && std::memcmp(&view, &other.view, sizeof view) == 0 &&
           std::memcmp(&projection, &other.projection, sizeof projection) == 0 && screenSize == other.screenSize;
}

glm::vec3 ScreenProjection::ToScreen(const glm::vec3& world) const {
    glm::vec4 inView = view * glm::vec4(world, 1.0f);
    glm::vec4 clip = projection * inView;
    if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -inView.z};
}

bool ScreenProjection::BallMayShow(const glm::vec3& world, float radius, float margin) const {
    const glm::vec3 inView(view * glm::vec4(world, 1.0f));
    const float depth = -inView.z;
    if (depth + radius <= 0.0f) return false;
    // The ball lies in the box of its centre grown by the radius; the box's
    // screen extent bounds the ball's. Only the two plain camera forms are
    // bounded so: a perspective (ndc = scale * view / depth) and an
    // orthographic one (ndc = scale * view + offset); anything else may show.
    const glm::mat4& p = projection;
    const bool perspective = p[3][3] == 0.0f && p[2][3] == -1.0f && p[3][0] == 0.0f && p[3][1] == 0.0f;
    const bool orthographic = p[3][3] == 1.0f && p[0][3] == 0.0f && p[1][3] == 0.0f && p[2][3] == 0.0f;
    if ((!perspective && !orthographic) || p[2][0] != 0.0f || p[2][1] != 0.0f || p[1][0] != 0.0f ||
        p[0][1] != 0.0f)
        return true;
    glm::vec2 lo, hi;
    const glm::vec2 scale(p[0][0], p[1][1]);
    const glm::vec2 centre(inView);
    if (perspective) {
        const float nearest = depth - radius;
        if (nearest <= 1e-4f) return true;  // the ball reaches the camera's plane
        const float farthest = depth + radius;
        lo = hi = (centre - radius) / nearest;
        for (float d : {nearest, farthest})
            for (float sx : {-radius, radius})
                for (float sy : {-radius, radius}) {
                    const glm::vec2 q = (centre + glm::vec2(sx, sy)) / d;
                    lo = glm::min(lo, q);
                    hi = glm::max(hi, q);
                }
        lo *= scale;
        hi *= scale;
    } else {
        lo = (centre - radius) * scale + glm::vec2(p[3][0], p[3][1]);
        hi = (centre + radius) * scale + glm::vec2(p[3][0], p[3][1]);
    }
    // A negative scale would swap the ends.
    const glm::vec2 a = glm::min(lo, hi), b = glm::max(lo, hi);
    const glm::vec2 pixelsLo = (a * 0.5f + 0.5f) * screenSize, pixelsHi = (b * 0.5f + 0.5f) * screenSize;
    return pixelsHi.x >= -margin && pixelsHi.y >= -margin && pixelsLo.x <= screenSize.x + margin &&
           pixelsLo.y <= screenSize.y + margin;
}

}  // namespace Ostrel
