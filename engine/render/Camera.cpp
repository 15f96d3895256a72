/*
 * Keeps a list of enabled cameras and converts between world space and screen pixels. OnEnable and
 * OnDisable maintain the list that Main searches. Both point conversions use the same projection
 * and view matrices, one forwards and one inverted, with aspect and size taken from Screen.
 */
#include "engine/render/Camera.h"

#include <glm/gtc/matrix_transform.hpp>
#include <vector>

#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
std::vector<Ref<Camera>>& Cameras() {
    static std::vector<Ref<Camera>> cameras;
    return cameras;
}
}  // namespace

Camera* Camera::Main() {
    auto& list = Cameras();
    // Newest first: of two enabled main cameras the one enabled last wins, and disabling it brings
    // back the other.
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (Camera* c = it->Get(); c && c->isMain && c->IsActiveAndEnabled()) return c;
    return nullptr;
}

void Camera::OnEnable() { Cameras().push_back(this); }

void Camera::OnDisable() {
    auto& list = Cameras();
    std::erase_if(list, [this](const Ref<Camera>& r) { return !r || r.Get() == this; });
}

// The engine's space is x right, y up, z forward; the view space used for
// projection looks down -z, so the view matrix mirrors z.
glm::mat4 Camera::ViewMatrix() const {
    const Node* n = GetNode();
    // The node's own scale is left out, so it cannot stretch the view.
    glm::mat4 world = glm::translate(glm::mat4(1.0f), n->Position()) * glm::mat4_cast(n->Rotation());
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f));
    return flip * glm::inverse(world);
}

glm::mat4 Camera::ProjectionMatrix(float aspect) const {
    if (orthographic) {
        float h = orthographicSize, w = orthographicSize * aspect;
        return glm::ortho(-w, w, -h, h, nearClip, farClip);
    }
    return glm::perspective(glm::radians(fieldOfView), aspect, nearClip, farClip);
}

glm::vec3 Camera::WorldToScreenPoint(const glm::vec3& world) const {
    glm::vec4 view = ViewMatrix() * glm::vec4(world, 1.0f);
    glm::vec4 clip = ProjectionMatrix(Screen::Aspect()) * view;
    float depth = -view.z;
    // A point level with a perspective camera has w 0; this keeps the division finite.
    if (std::abs(clip.w) < 1e-8f) clip.w = 1e-8f;
    glm::vec3 ndc = glm::vec3(clip) / clip.w;
    return {(ndc.x * 0.5f + 0.5f) * float(Screen::Width()), (ndc.y * 0.5f + 0.5f) * float(Screen::Height()), depth};
}

Ray Camera::ScreenPointToRay(const glm::vec2& screen) const {
    // Undoes the pixel mapping of WorldToScreenPoint: x 600 on a screen 800 wide gives 0.5.
    glm::vec2 ndc{screen.x / float(Screen::Width()) * 2.0f - 1.0f, screen.y / float(Screen::Height()) * 2.0f - 1.0f};
    glm::mat4 inv = glm::inverse(ProjectionMatrix(Screen::Aspect()) * ViewMatrix());
    glm::vec4 nearP = inv * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farP = inv * glm::vec4(ndc, 1.0f, 1.0f);
    // The ray starts at the unprojected point of depth -1, not at the camera's position.
    glm::vec3 a = glm::vec3(nearP) / nearP.w, b = glm::vec3(farP) / farP.w;
    return {a, glm::normalize(b - a)};
}

}  // namespace engine
