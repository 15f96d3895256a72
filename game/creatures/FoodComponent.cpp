#include "game/creatures/FoodComponent.h"

#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DisablerComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/TargetComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void FoodComponent::Fields(engine::FieldVisitor& v) {
    v.Field("stage", stage);
    v.Field("hardness", hardness);
    v.Field("value", value);
    v.Field("usingDeathAnim", usingDeathAnim);
}

void FoodComponent::OnStart() {
    brainTargets.reserve(kHuntersAtOnce);
    engine::Node* n = GetNode();
    if (engine::Node* root = n->Parent()) {
        unitComponent = root->GetComponent<UnitComponent>();
        brainComponent = root->GetComponent<BrainComponent>();
        levelComponent = root->GetComponent<LevelComponent>();
    }
    targetComponent = n->GetComponent<TargetComponent>();
    healthComponent = n->GetComponent<HealthComponent>();
    disabledComponent = n->GetComponent<DisablerComponent>();
}

void FoodComponent::OnDisable() {
    // By index: a hunter's SetTarget may add to other foods, never to this one.
    for (size_t i = 0; i < brainTargets.size(); ++i)
        if (BrainComponent* hunter = brainTargets[i].Get()) hunter->SetTarget(nullptr);
}

engine::Node* FoodComponent::GetTargetPoint() const {
    const TargetComponent* target = targetComponent.Get();
    return target ? target->GetTargetPoint() : nullptr;
}

void FoodComponent::AddHunter(BrainComponent* brain) {
    engine::Ref<BrainComponent>* gone = nullptr;
    for (auto& known : brainTargets) {
        if (known == brain) return;
        if (!gone && !known) gone = &known;
    }
    if (gone)
        *gone = brain;
    else
        brainTargets.push_back(brain);
}

bool FoodComponent::IsTarget() const { return bool(targetComponent); }
HealthComponent* FoodComponent::GetHealth() const { return healthComponent.Get(); }
BrainComponent* FoodComponent::GetBrain() const { return brainComponent.Get(); }
LevelComponent* FoodComponent::GetLevelComponent() const { return levelComponent.Get(); }
DisablerComponent* FoodComponent::GetDisabler() const { return disabledComponent.Get(); }
UnitComponent* FoodComponent::GetUnit() const { return unitComponent.Get(); }

}  // namespace Ostrel
