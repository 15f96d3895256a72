#pragma once
#include <glm/glm.hpp>

namespace engine {
class Camera;
}

namespace Ostrel {

// The main camera's world-to-screen mapping, taken once per frame so that
// thousands of overlays do not each rebuild the camera's matrices. Gives the
// same points as Camera::WorldToScreenPoint: pixels with the origin at the
// bottom left, z the depth along the view direction.
class ScreenProjection {
public:
    // The camera as it stands now; an absent camera projects nothing.
    static ScreenProjection Of(const engine::Camera* camera);

    bool Valid() const { return valid; }
    // The same mapping as `other` (both valid, bit for bit).
    bool SameAs(const ScreenProjection& other) const;
    glm::vec3 ToScreen(const glm::vec3& world) const;
    // Whether a point from ToScreen lies in front of the camera and inside
    // the screen grown by `margin` pixels on every side.
    bool OnScreen(const glm::vec3& screenPoint, float margin = 0.0f) const {
        return screenPoint.z > 0.0f && InsideGrown(glm::vec2(screenPoint), margin);
    }
    // Whether a screen point lies inside the screen grown by `margin` pixels
    // on every side, whatever its depth.
    bool InsideGrown(glm::vec2 screenPoint, float margin) const {
        return screenPoint.x >= -margin && screenPoint.y >= -margin && screenPoint.x <= screenSize.x + margin &&
               screenPoint.y <= screenSize.y + margin;
    }
    // Whether some point within `radius` of `world` may land inside the
    // screen grown by `margin` pixels: false only when none can (a ball
    // wholly behind the camera shows nothing). Costs one view product, not a
    // projection per point, so a crowd can be sorted out cheaply.
    bool BallMayShow(const glm::vec3& world, float radius, float margin) const;

private:
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    glm::vec2 screenSize{0.0f};
    bool valid = false;
};

}  // namespace Ostrel
