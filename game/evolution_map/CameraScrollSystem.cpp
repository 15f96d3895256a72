/*
 * Scrolls the evolution map by moving two points. ActivateScroll, run by a signal, finds them,
 * hangs the map camera on the follow point and switches scrolling on. From then on OnUpdate turns
 * drags into moves of the target point, and the follow point closes part of the gap each frame,
 * which smooths the camera's motion. The limits apply to the target alone; the follow point moves
 * towards it.
 */
#include "game/evolution_map/CameraScrollSystem.h"

#include <algorithm>

#include "engine/camera/CameraBrain.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/signals/Signals.h"
#include "engine/ui/UiModule.h"
#include "game/evolution_map/MapCutsceneSystem.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/evolution_map/MapSignals.h"

namespace Ostrel {

void CameraScrollSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("evolutionMapCamera", evolutionMapCamera);
    v.Field("clampX", clampX);
    v.Field("clampY", clampY);
    v.Field("mobileLerpTime", mobileLerpTime);
    v.Field("sensitivity", sensitivity);
}

void CameraScrollSystem::OnInit() {
    activateListener = engine::Signals::Get<ActivateCameraScrollSignal>().AddListener(
        [this](engine::Node* node) { ActivateScroll(node); }, 0);
}

// Limits are stored as (lowest, highest) and must be in that order for std::clamp. Depth passes
// through unchanged.
glm::vec3 CameraScrollSystem::GetClampedCameraPosition(glm::vec3 p) const {
    return {std::clamp(p.x, clampX.x, clampX.y), std::clamp(p.y, clampY.x, clampY.y), p.z};
}

// Without both points it returns early and leaves canScroll as it was. A null object is allowed:
// the target then stays in place, apart from the clamping.
void CameraScrollSystem::ActivateScroll(engine::Node* currentEvolutionObj) {
    engine::Scene& scene = GetNode()->GetScene();
    cameraPoint = scene.FindFirst<CameraFollowPointComponent>();
    cameraTargetPoint = scene.FindFirst<CameraTargetPointComponent>();
    if (!cameraPoint || !cameraTargetPoint) return;
    engine::Node* follow = cameraPoint->GetNode();
    engine::Node* target = cameraTargetPoint->GetNode();
    if (engine::VirtualCamera* camera = evolutionMapCamera.Get()) camera->GetNode()->SetParent(follow, true);
    if (currentEvolutionObj) {
        // Zeroing x and y while the icon is the parent puts the target on the icon without
        // converting coordinates by hand. It then returns to its old parent, because the limits
        // and the glide work in that parent's space.
        engine::Node* parent = target->Parent();
        target->SetParent(currentEvolutionObj, true);
        target->SetLocalPosition({0.0f, 0.0f, target->LocalPosition().z});
        target->SetParent(parent, true);
    }
    // An icon beyond the limits leaves the target at the edge: x 14 becomes 10 with the default
    // clampX.
    target->SetLocalPosition(GetClampedCameraPosition(target->LocalPosition()));
    // Set before ActivateCamera, so the switch already finds a blend time of 0.
    if (auto* brain = scene.FindFirst<engine::CameraBrain>()) brain->defaultBlend.time = 0.0f;  // a cut
    MapCutsceneSystem::ActivateCamera(evolutionMapCamera.Get());
    canScroll = true;
}

void CameraScrollSystem::LerpToCurrentMousePosition(float deltaTime) {
    if (!cameraPoint || !cameraTargetPoint) return;
    engine::Node* follow = cameraPoint->GetNode();
    glm::vec3 from = follow->LocalPosition();
    glm::vec3 to = cameraTargetPoint->GetNode()->LocalPosition();
    // At mobileLerpTime 2 and a frame of 0.016 s, t is 0.032, or 3.2% of the remaining way. The
    // upper bound keeps a long frame from overshooting the target.
    float t = std::clamp(mobileLerpTime * deltaTime, 0.0f, 1.0f);
    follow->SetLocalPosition(from + (to - from) * t);
}

void CameraScrollSystem::OnUpdate() {
    if (!canScroll || !cameraPoint || !cameraTargetPoint) return;
    engine::Node* target = cameraTargetPoint->GetNode();
    float dt = engine::Time::DeltaTime();
    // Over a control the drag is ignored, but the glide below goes on.
    if (!engine::UiModule::IsPointerOverControl()) {
        glm::vec2 at = engine::Input::PointerPosition();
        if (engine::Input::PointerDown()) {
            startMousePos = at;
            // Pressing drops what is left of the glide, so the drag starts from the place now in
            // view.
            target->SetPosition(cameraPoint->GetNode()->Position());
        } else if (engine::Input::PointerHeld()) {
            // Movement since the last handled frame, as startMousePos is renewed below. A move of
            // 10 to the right at 0.02 s and sensitivity 1 gives a step of -0.2 in x, which the
            // target's own rotation then turns.
            glm::vec2 delta = at - startMousePos;
            glm::vec3 step(-delta.x * dt * sensitivity, -delta.y * dt * sensitivity, 0.0f);
            target->SetLocalPosition(target->LocalPosition() + target->LocalRotation() * step);
            target->SetLocalPosition(GetClampedCameraPosition(target->LocalPosition()));
            startMousePos = at;
        }
    }
    LerpToCurrentMousePosition(dt);
}

}  // namespace Ostrel
