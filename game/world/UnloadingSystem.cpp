/*
 * Takes nodes out of play once the object caller reports their exit: OnInit subscribes, and
 * UnloadObject filters, deactivates and optionally destroys.
 */
#include "game/world/UnloadingSystem.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "game/world/CallerComponents.h"
#include "game/world/UnloadComponent.h"

namespace Ostrel {

void UnloadingSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("isDestroying", isDestroying);
}

void UnloadingSystem::OnInit() {
    listener = ObjectCallerComponent::OnObjectExited.Subscribe(
        [this](engine::Node* target, engine::Node* caller) { UnloadObject(target, caller); });
}

void UnloadingSystem::UnloadObject(engine::Node* targetTransform, engine::Node* /*callerTransform*/) {
    // The IsDestroying check turns away a repeated exit of a node already on its way out.
    if (!targetTransform || targetTransform->IsDestroying() || !targetTransform->GetComponent<UnloadComponent>()) return;
    targetTransform->SetActive(false);
    if (!isDestroying) return;
    // Killed before Destroy, so no tween goes on moving a dying node.
    if (engine::TweenManager* tweens = engine::TweenManager::Current()) tweens->Kill(targetTransform);
    targetTransform->GetScene().Destroy(targetTransform);
}

}  // namespace Ostrel
