/*
 * Ties a food node to the parts around it, so that whoever finds the food can reach the creature
 * it belongs to. OnStart looks those parts up once and the getters hand them out, giving null for
 * a part that is absent or before OnStart has run. Disabling the food breaks the link the other
 * way, by making its hunters let go.
 */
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
    engine::Node* n = GetNode();
    // Unit, brain and level are taken from the parent node, the rest from the food node itself.
    // For a loot piece the parent is the piece, not the creature it fell from.
    if (engine::Node* root = n->Parent()) {
        unitComponent = root->GetComponent<UnitComponent>();
        brainComponent = root->GetComponent<BrainComponent>();
        levelComponent = root->GetComponent<LevelComponent>();
    }
    targetComponent = n->GetComponent<TargetComponent>();
    healthComponent = n->GetComponent<HealthComponent>();
    disabledComponent = n->GetComponent<DisablerComponent>();
}

// Hunters would otherwise keep chasing food that is no longer available. Entries that come back
// null are passed over.
void FoodComponent::OnDisable() {
    // By index: a hunter's SetTarget may add to other foods, never to this one.
    for (size_t i = 0; i < hunters.Size(); ++i)
        if (BrainComponent* hunter = hunters.At(i)) hunter->SetTarget(nullptr);
}

engine::Node* FoodComponent::GetTargetPoint() const {
    const TargetComponent* target = targetComponent.Get();
    return target ? target->GetTargetPoint() : nullptr;
}

// Only tests that the part exists; its enabled flag, which DeathComponent clears, is not looked
// at.
bool FoodComponent::IsTarget() const { return bool(targetComponent); }
HealthComponent* FoodComponent::GetHealth() const { return healthComponent.Get(); }
BrainComponent* FoodComponent::GetBrain() const { return brainComponent.Get(); }
LevelComponent* FoodComponent::GetLevelComponent() const { return levelComponent.Get(); }
DisablerComponent* FoodComponent::GetDisabler() const { return disabledComponent.Get(); }
UnitComponent* FoodComponent::GetUnit() const { return unitComponent.Get(); }

}  // namespace Ostrel
