#pragma once
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/core/Ray.h"
#include "engine/scene/Component.h"

namespace engine {

// A camera on a node; looks along the node's +z. The main camera is the one
// the renderer draws with and that screen-point maths use.
class Camera : public Component {
public:
    float fieldOfView = 60.0f;  // vertical, degrees
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the vertical extent, world units
    float nearClip = 0.3f;
    float farClip = 1000.0f;
    glm::vec4 backgroundColor{0.55f, 0.75f, 0.95f, 1.0f};
    bool isMain = true;

    void Fields(FieldVisitor& v) {
        v.Field("fieldOfView", fieldOfView);
        v.Field("orthographic", orthographic);
        v.Field("orthographicSize", orthographicSize);
        v.Field("nearClip", nearClip);
        v.Field("farClip", farClip);
        v.Colour("backgroundColor", backgroundColor);
        v.Field("isMain", isMain);
    }

    static Camera* Main();

    void OnEnable() override;
    void OnDisable() override;

    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix(float aspect) const;
    // Pixels with the origin at the bottom left; z is the depth along the view
    // direction in world units (negative behind the camera).
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    Ray ScreenPointToRay(const glm::vec2& screen) const;
};

}  // namespace engine
