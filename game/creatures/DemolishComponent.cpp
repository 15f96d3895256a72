#include "game/creatures/DemolishComponent.h"

#include "engine/scene/Node.h"
#include "game/creatures/DemolitionPool.h"

namespace Ostrel {

void DemolishComponent::AttemptDemolish(engine::Node* otherTransform) {
    if (!canDemolish || collisionsThisFrame >= maxCollisionsCount) return;
    // An empty tag names nothing: untagged scenery is never smashed by accident.
    if (!otherTransform || targetTag.empty() || !otherTransform->CompareTag(targetTag)) return;
    if (DemolitionPool* pool = DemolitionPool::Published()) pool->UseFromPool(otherTransform, GetNode());
    ++collisionsThisFrame;
}

}  // namespace Ostrel
