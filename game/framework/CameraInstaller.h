#pragma once
#include <glm/glm.hpp>
#include <utility>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Ostrel {

// Fits the cameras to the screen shape at start: each camera keeps the
// horizontal field of view it had at the reference aspect ratio
// (targetResolution), whatever the device's screen.
class CameraInstaller : public engine::Component {
public:
    bool scaleFOV = false;
    // Every active camera of the scene instead of the `cameras` list.
    bool allCameras = false;
    bool clampAspectRatio = false;
    std::vector<engine::Ref<engine::Camera>> cameras;
    glm::vec2 targetResolution{1080.0f, 1920.0f};
    glm::vec2 screenRatioClamp{0.0f, 10.0f};  // minimum, maximum

    void Fields(engine::FieldVisitor& v) {
        v.Field("scaleFOV", scaleFOV);
        v.Field("allCameras", allCameras);
        v.Field("clampAspectRatio", clampAspectRatio);
        v.Field("cameras", cameras);
        v.Field("targetResolution", targetResolution);
        v.Field("screenRatioClamp", screenRatioClamp);
    }
    int ExecutionOrder() const override { return 10; }
    // Records each camera's initial value (throws on a camera listed twice), then Resize.
    void OnStart() override;
    void Resize();
    void AddCamera(engine::Camera* camera, bool autoResize);

    // Initial orthographic size or vertical field of view, per adapted camera.
    const std::vector<std::pair<engine::Ref<engine::Camera>, float>>& FovDictionary() const { return fovDictionary; }
    // The value a camera set up with `value` at `referenceAspect` gets on a
    // screen of `screenAspect`, in single precision.
    static float ScaledValue(float value, float referenceAspect, float screenAspect);

private:
    bool Recorded(const engine::Camera* camera) const;
    void Record(engine::Camera* camera);

    std::vector<std::pair<engine::Ref<engine::Camera>, float>> fovDictionary;
};

}  // namespace Ostrel
