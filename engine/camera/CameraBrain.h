#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <span>

#include "engine/assets/Reflection.h"

#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class VirtualCamera;

enum class BlendStyle { Cut, Linear, EaseInOut };
inline std::span<const EnumEntry> EnumEntries(BlendStyle) {
    static constexpr EnumEntry entries[] = {{"Cut", 0}, {"Linear", 1}, {"EaseInOut", 2}};
    return entries;
}

struct CameraBlend {
    BlendStyle style = BlendStyle::EaseInOut;
    float time = 2.0f;  // seconds; 0 cuts whatever the style

    void Fields(FieldVisitor& v) {
        v.Field("style", style);
        v.Field("time", time);
    }
};

// Sits on the main camera's node and places it from the live virtual camera
// once per frame in FramePhase::Camera, after every virtual camera has been
// placed: position, rotation and the lens field of view (written to the
// engine::Camera on the same node, if any).
//
// The live camera is the counting virtual camera of highest priority; on a
// tie the live one stays live, otherwise the one that started counting last
// wins. When the live camera changes the brain blends from where the main
// camera was to the new one with `defaultBlend` (read at that moment, so the
// game may change it at any time). With no counting camera the main camera
// stays where it is.
//
// Screen fit: with `referenceAspect` > 0 the virtual cameras' lenses are
// taken as authored for a screen of that aspect (width / height), and the
// main camera gets the vertical angle that keeps their horizontal angle on
// the current screen (FitFieldOfView), every frame. The camera installer
// sets it when it fits a camera that carries a brain, so the brain does not
// undo that fit.
class CameraBrain : public Component {
public:
    CameraBlend defaultBlend;
    float referenceAspect = 0.0f;

    // The vertical angle (degrees) that keeps on a screen of `screenAspect`
    // the horizontal angle `vertical` has at `referenceAspect`, in single precision.
    static float FitFieldOfView(float vertical, float referenceAspect, float screenAspect);

    void Fields(FieldVisitor& v) { v.Field("defaultBlend", defaultBlend); }

    VirtualCamera* LiveCamera() const { return live.Get(); }
    bool IsBlending() const { return blending; }

    // One placement (VirtualCameraSystem calls it).
    void Place(float deltaTime);

    void OnEnable() override;
    void OnDisable() override;
    static void PlaceAll(float deltaTime);

private:
    VirtualCamera* Choose() const;

    Ref<VirtualCamera> live;
    bool placedOnce = false;
    bool blending = false;
    BlendStyle blendStyle = BlendStyle::Cut;
    float blendTime = 0.0f;
    float blendElapsed = 0.0f;
    glm::vec3 fromPosition{0.0f};
    glm::quat fromRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fromFieldOfView = 60.0f;
    float lensFieldOfView = 60.0f;  // the live lens before the screen fit
};

}  // namespace engine
