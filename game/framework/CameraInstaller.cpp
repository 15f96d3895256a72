/*
 * Remembers the lens value each chosen camera starts with and derives the live value from that
 * record for the current screen shape. OnStart fills the record and calls Resize; AddCamera can
 * extend it afterwards. Because Resize scales the recorded value and not the camera's present one,
 * repeated calls do not compound. With scaleFOV off, nothing is recorded or changed.
 */
#include "game/framework/CameraInstaller.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/camera/CameraBrain.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Ostrel {

float CameraInstaller::ScaledValue(float value, float referenceAspect, float screenAspect) {
    return engine::CameraBrain::FitFieldOfView(value, referenceAspect, screenAspect);
}

void CameraInstaller::OnStart() {
    if (!scaleFOV) return;
    std::vector<engine::Camera*> list;
    if (allCameras) {
        for (engine::Camera* c : GetScene().FindAll<engine::Camera>())
            if (c->IsActiveAndEnabled()) list.push_back(c);
    } else {
        for (auto& ref : cameras)
            if (ref) list.push_back(ref.Get());
    }
    for (engine::Camera* c : list) {
        if (Recorded(c))
            throw std::logic_error("CameraInstaller lists camera \"" + c->GetNode()->Name() + "\" twice");
        Record(c);
    }
    Resize();
}

void CameraInstaller::Resize() {
    if (!scaleFOV) {
        engine::Log::Info("Resize is disabled in Installer's settings");
        return;
    }
    int width = engine::Screen::Width(), height = engine::Screen::Height();
    // The casts matter: in integers, 1080 / 1920 would give 0 instead of 0.5625.
    float screenAspect = float(width) / float(height);
    float referenceAspect = targetResolution.x / targetResolution.y;
    // The limits apply to the reference aspect, not the screen's. std::clamp needs x no greater
    // than y. The defaults 0 and 10 leave 1080 / 1920 = 0.5625 unchanged.
    if (clampAspectRatio) referenceAspect = std::clamp(referenceAspect, screenRatioClamp.x, screenRatioClamp.y);
    engine::Log::Info(engine::Format("Current screen size is {0}x{1}. Aspect ratio is {2}", width, height, screenAspect));
    for (auto& [camera, initial] : fovDictionary) {
        if (!camera) continue;
        float value = ScaledValue(initial, referenceAspect, screenAspect);
        if (camera->orthographic) {
            camera->orthographicSize = value;
        } else {
            camera->fieldOfView = value;
            // A brain writes the lens every frame: it fits the virtual cameras' lenses the same way.
            if (auto* brain = camera->GetComponent<engine::CameraBrain>()) brain->referenceAspect = referenceAspect;
        }
    }
}

void CameraInstaller::AddCamera(engine::Camera* camera, bool autoResize) {
    if (!scaleFOV) return;
    if (Recorded(camera)) {
        engine::Log::Info("Camera was already added");
        return;
    }
    Record(camera);
    // Without autoResize the camera keeps its own lens until the next Resize.
    if (autoResize) Resize();
}

bool CameraInstaller::Recorded(const engine::Camera* camera) const {
    for (auto& [c, v] : fovDictionary)
        if (c.Get() == camera) return true;
    return false;
}

void CameraInstaller::Record(engine::Camera* camera) {
    // The projection mode decides which value is kept, and Resize checks the mode again to decide
    // which one to write, so a recorded camera must not switch modes.
    fovDictionary.emplace_back(camera, camera->orthographic ? camera->orthographicSize : camera->fieldOfView);
}

}  // namespace Ostrel
