#include "game/creatures/TriggerComponent.h"

#include "engine/core/Time.h"

namespace Ostrel {

void TriggerComponent::TriggerFunction(engine::Collider&) {}

void TriggerComponent::OnContactEnter(engine::Collider& other) { OnEnteredTrigger.Raise(this, other); }

void TriggerComponent::OnContactStay(engine::Collider& other) {
    double now = engine::Time::GameTime();
    if (nextTrigger >= now) return;
    nextTrigger = now + 1.0;
    OnEnteredTrigger.Raise(this, other);
}

}  // namespace Ostrel
