/*
 * Holds what one creature knows about its prey, its predator and its wandering, and decides what
 * it may eat. The steering happens in BrainSystem, which walks List and reads the target,
 * predator, cooldown and wander point kept here. OnCreate sets a provisional strength; Setup then
 * links the components on the same node and scales strength by growth. CanEatFood depends on those
 * links, so its answer can differ before Setup has run.
 */
#include "game/creatures/BrainComponent.h"

#include <algorithm>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/LevelComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void BrainComponent::Fields(engine::FieldVisitor& v) {
    v.Field("MaxScale", MaxScale);
    v.Field("Type", Type);
    v.Field("pointsModifier", pointsModifier);
    v.Field("stage", stage);
    v.Field("power", power);
    v.Field("foodPart", foodPart);
    v.Field("FoodTags", FoodTags);
    v.Field("canFear", canFear);
    v.Field("bodyComponents", bodyComponents);
}

void BrainComponent::OnCreate() {
    strength = power;
    modelTransform = GetNode()->Find("Food/Model");
    GetNode()->SetContactGroup(true);
}

void BrainComponent::OnEnable() { List.Add(this); }
void BrainComponent::OnDisable() { List.Remove(this); }

void BrainComponent::Setup() {
    engine::Node* n = GetNode();
    unitComponent = n->GetComponent<UnitComponent>();
    moveComponent = n->GetComponent<MoveComponent>();
    levelComponent = n->GetComponent<LevelComponent>();
    playerComponent = n->GetComponent<PlayerComponent>();
    brainEvolution = n->GetComponent<EvolutionComponent>();
    targetPosition = n->Position();
    // Has to follow the lookups above: ResetStrength returns at once while brainEvolution is
    // empty.
    ResetStrength();
}

void BrainComponent::ResetStrength() {
    EvolutionComponent* evolution = brainEvolution.Get();
    if (!evolution) return;
    // With power 10 and growth stage 2 this gives 10 + 10 * 2 = 30. The copy in the food part is
    // what another brain's CanEatFood weighs against its own strength.
    strength = power + power * evolution->GetStage();
    if (FoodComponent* food = foodPart.Get()) food->SetHardness(strength);
}

// Stores an end time, so a new call replaces a running cooldown instead of adding to it, and a
// shorter one can end it sooner.
void BrainComponent::Cooldown(float amount) { brainCooldown = engine::Time::GameTime() + amount; }
bool BrainComponent::IsOnCooldown() const { return brainCooldown > engine::Time::GameTime(); }
bool BrainComponent::CanFindPosition() const { return engine::Time::GameTime() >= nextPositionTime; }

void BrainComponent::SetTarget(engine::Node* target) {
    targetTransform = target;
    if (!target) return;
    if (FoodComponent* food = target->GetComponent<FoodComponent>()) food->AddHunter(this);
}

void BrainComponent::DisableBrain() {
    SetEnabled(false);
    for (const engine::Ref<BodyComponent>& ref : bodyComponents) {
        BodyComponent* part = ref.Get();
        if (!part || part->IsDestroying()) continue;
        part->SetEnabled(false);
        if (part->GetNode()->Name() == "Mouth") part->GetNode()->SetActive(false);
    }
}

bool BrainComponent::CanEatFood(const FoodComponent& targetFood) const {
    const std::string& tag = targetFood.GetNode()->Tag();
    if (std::find(FoodTags.begin(), FoodTags.end(), tag) == FoodTags.end()) return false;
    // A lower food-chain stage settles the matter before levels or strength are looked at, but
    // only for food whose tag is in the diet.
    if (stage > targetFood.GetStage()) return true;
    // A brain with a level is judged by level alone from here on: equal levels are enough, and
    // food without a LevelComponent is refused.
    if (const LevelComponent* mine = levelComponent.Get()) {
        const LevelComponent* theirs = targetFood.GetLevelComponent();
        return theirs && mine->GetLevel() >= theirs->GetLevel();
    }
    if (targetFood.GetHealth() && playerComponent) return true;
    if (unitComponent) return true;
    // Strictly less, so equals cannot eat each other: strength 30 accepts hardness 29 and refuses
    // 30.
    if (stage == targetFood.GetStage()) return targetFood.GetHardness() < strength;
    return false;
}

void BrainComponent::MakeAfraidOf(engine::Node* fearedTransform) {
    if (!canFear || !fearedTransform) return;
    // With no predator yet, the offered node takes the place first; both distances are then equal
    // and the comparison below changes nothing.
    if (!predatorTransform) predatorTransform = fearedTransform;
    glm::vec3 here = GetNode()->Position();
    float offered = glm::distance(fearedTransform->Position(), here);
    float current = glm::distance(predatorTransform->Position(), here);
    if (offered < current) predatorTransform = fearedTransform;
}

void BrainComponent::FindNewPosition() {
    engine::Node* n = GetNode();
    float scale = n->LocalScale().x;
    float x = engine::Random::Range(-16.0f, 16.0f) * scale;
    float z = engine::Random::Range(-16.0f, 16.0f) * scale;
    // Height is kept. At a local scale of 2, each of x and z moves by up to 32 either way.
    targetPosition = n->Position() + glm::vec3(x, 0.0f, z);
    nextPositionTime = engine::Time::GameTime() + engine::Random::Range(0.4f, 2.4f);
}

MoveComponent* BrainComponent::GetMovement() const { return moveComponent.Get(); }

}  // namespace Ostrel
