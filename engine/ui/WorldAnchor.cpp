/*
 * Pins a UI rect to a world point seen through the main camera. Place writes the rect's position
 * only after target, camera and depth have all passed, so a false result leaves the rect as it
 * was.
 */
#include "engine/ui/WorldAnchor.h"

#include "engine/assets/Reflection.h"
#include "engine/render/Camera.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiRect.h"

namespace engine {

void WorldAnchor::Fields(FieldVisitor& v) {
    v.Field("target", target);
    v.Field("offset", offset);
}

bool WorldAnchor::Place(UiRect& rect, const UiPlacement& parent) const {
    const Camera* camera = Camera::Main();
    if (!target || !camera) return false;
    glm::vec3 screen = camera->WorldToScreenPoint(target->Position() + offset);
    if (screen.z <= 0.0f) return false;  // behind the camera: the projection would mirror it
    rect.SetPosition(glm::vec2(screen), parent);
    return true;
}

}  // namespace engine
