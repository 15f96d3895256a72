#include "game/overlays/ScreenProjection.h"

#include <cmath>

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

glm::vec3 ScreenProjection::ToScreen(const glm::vec3& world) const {
    glm::vec4 inView = view * glm::vec4(world, 1.0f);
    glm::vec4 clip = projection * inView;
    if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
    glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * screenSize.x, (ndc.y * 0.5f + 0.5f) * screenSize.y, -inView.z};
}

}  // namespace Ostrel
