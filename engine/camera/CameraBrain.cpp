/*
 * Picks the live virtual camera and copies its pose and lens to the brain's own node, blending
 * when the choice changes. Enabled brains stand in one static list that PlaceAll walks. Place runs
 * Choose, starts a blend if the winner differs from the live camera, mixes the stored start pose
 * with the target's current one, and fits the lens to the screen last.
 */
#include "engine/camera/CameraBrain.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/camera/VirtualCamera.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
std::vector<Ref<CameraBrain>>& Brains() {
    static std::vector<Ref<CameraBrain>> brains;
    return brains;
}
}  // namespace

// The tangent of half the angle scales with the aspect ratio: 90 degrees authored at aspect 1
// becomes about 126.9 on a screen of aspect 0.5. The screen aspect must not be zero, which Place
// checks first.
float CameraBrain::FitFieldOfView(float vertical, float referenceAspect, float screenAspect) {
    return 2.0f * std::atan(std::tan(vertical * 0.01745329f / 2.0f) * referenceAspect / screenAspect) * 57.29578f;
}

void CameraBrain::OnEnable() { Brains().push_back(this); }

void CameraBrain::OnDisable() {
    std::erase_if(Brains(), [this](const Ref<CameraBrain>& r) { return !r || r.Get() == this; });
}

void CameraBrain::PlaceAll(float dt) {
    auto& brains = Brains();
    for (size_t i = 0; i < brains.size(); ++i)
        if (CameraBrain* brain = brains[i].Get(); brain && brain->IsActiveAndEnabled()) brain->Place(dt);
}

VirtualCamera* CameraBrain::Choose() const {
    VirtualCamera* best = nullptr;
    VirtualCamera* current = live.Get();
    for (const Ref<VirtualCamera>& r : VirtualCamera::Enabled()) {
        VirtualCamera* c = r.Get();
        if (!c || !c->IsActiveAndEnabled()) continue;
        // Later starters win ties among themselves; the live camera keeps a tie.
        if (!best || c->priority > best->priority || (c->priority == best->priority && best != current)) best = c;
    }
    return best;
}

void CameraBrain::Place(float dt) {
    Node* n = GetNode();
    Camera* lens = GetComponent<Camera>();
    VirtualCamera* target = Choose();
    if (target != live.Get()) {
        CameraBlend blend = defaultBlend;
        // The first placement cuts, as there is no earlier pose to come from.
        blending = placedOnce && target && blend.style != BlendStyle::Cut && blend.time > 0.0f;
        if (blending) {
            // The start is the node's present pose, so a change in the middle of a blend goes on
            // from there without a jump.
            fromPosition = n->Position();
            fromRotation = n->Rotation();
            // Taken before the screen fit; starting from the fitted angle would apply the fit
            // twice.
            fromFieldOfView = lensFieldOfView;
            blendStyle = blend.style;
            blendTime = blend.time;
            blendElapsed = 0.0f;
        }
        live = target;
    }
    // The live camera is already null here, so the next one to count is seen as a change and may
    // blend in.
    if (!target) return;

    const Node* t = target->GetNode();
    glm::vec3 position = t->Position();
    glm::quat rotation = t->Rotation();
    float fov = target->fieldOfView;
    if (blending) {
        blendElapsed += dt;
        float w = std::clamp(blendElapsed / blendTime, 0.0f, 1.0f);
        // Smoothstep: a quarter of the time gives 0.156 of the way, half gives 0.5.
        if (blendStyle == BlendStyle::EaseInOut) w = w * w * (3.0f - 2.0f * w);
        position = glm::mix(fromPosition, position, w);
        rotation = glm::slerp(fromRotation, rotation, w);
        fov = fromFieldOfView + (fov - fromFieldOfView) * w;
        if (blendElapsed >= blendTime) blending = false;
    }
    n->SetPosition(position);
    n->SetRotation(rotation);
    lensFieldOfView = fov;
    if (lens) {
        int width = Screen::Width(), height = Screen::Height();
        bool fit = referenceAspect > 0.0f && width > 0 && height > 0;
        lens->fieldOfView = fit ? FitFieldOfView(fov, referenceAspect, float(width) / float(height)) : fov;
    }
    placedOnce = true;
}

}  // namespace engine
