#include "game/creatures/VisionComponent.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/AimingComponent.h"
#include "game/creatures/BrainComponent.h"

namespace Ostrel {

void VisionComponent::Fields(engine::FieldVisitor& v) {
    v.Field("Body", Body);
    v.Field("noCooldown", noCooldown);
    v.Field("aiming", aiming);
}

void VisionComponent::Cooldown(float amount) {
    if (!noCooldown) nextVisionCheck = engine::Time::GameTime() + amount;
}

bool VisionComponent::IsOnCooldown() const { return nextVisionCheck > engine::Time::GameTime(); }

void VisionComponent::AddToTargets(engine::Node* targetTransform) {
    if (AimingComponent* a = aiming.Get()) a->AddToTargets(targetTransform);
}

void VisionComponent::RemoveFromTargets(engine::Node* targetTransform) {
    if (AimingComponent* a = aiming.Get()) a->RemoveFromTargets(targetTransform);
}

BrainComponent* VisionComponent::SeerBrain() {
    engine::Node* seer = Body.Get();
    if (!seer) return nullptr;
    if (BrainComponent* kept = seerBrain.Get(); kept && !kept->IsDestroying() && kept->GetNode() == seer) return kept;
    BrainComponent* brain = seer->GetComponent<BrainComponent>();
    seerBrain = brain;
    return brain;
}

}  // namespace Ostrel
