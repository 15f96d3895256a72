#pragma once
#include <glm/glm.hpp>

#include "engine/camera/VirtualCamera.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/tween/Tween.h"

namespace Ostrel {

// The map's punch on a status change or a tap: the node's own tweens are
// rewound (delays included) and killed first, so rapid punches start from rest.
inline void PunchFromRest(engine::Node* node, float amount, float seconds = 0.3f, int vibrato = 6) {
    engine::Tween::Rewind(node);
    engine::Tween::Kill(node);
    engine::Tween::PunchScale(node, glm::vec3(amount), seconds, vibrato, 1.0f);
}

// A lens zoom of a virtual camera; the tween belongs to the camera.
inline engine::TweenHandle ZoomTo(engine::VirtualCamera* camera, float fieldOfView, float seconds) {
    engine::Ref<engine::VirtualCamera> ref = camera;
    return engine::Tween::Float([ref] { return ref ? ref->fieldOfView : 0.0f; },
                                [ref](float f) { if (ref) ref->fieldOfView = f; }, fieldOfView, seconds)
        .SetTarget(static_cast<engine::Component*>(camera));
}

}  // namespace Ostrel
