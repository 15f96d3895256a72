#pragma once
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/ComponentList.h"
#include "game/data/EEvolutionType.h"

namespace Ostrel {

class FoodComponent;
class UnitComponent;
class MoveComponent;
class LevelComponent;
class PlayerComponent;
class EvolutionComponent;

// A creature's central record, on its root: diet, food-chain stage,
// strength, current prey and predator, wander point and idle cooldown, and
// the diet rule that says what it may eat. The root is a contact group, so
// the creature's own volumes never touch its own body.
//
// Laid out for the decision walk that visits every brain each frame: on a
// line boundary, the base (the node) in the first line and all else a
// decision reads (prey, predator, movement, cooldown, wander point and time)
// together in the second.
class alignas(64) BrainComponent : public BodyComponent {
public:
    // Every enabled brain, in the order they were enabled.
    static inline ComponentList<BrainComponent> List;

    float MaxScale = 1.0f;
    EEvolutionType Type = EEvolutionType::Omnivore;
    engine::Ref<engine::Node> targetTransform;
    engine::Ref<engine::Node> predatorTransform;
    engine::Ref<MoveComponent> moveComponent;
    double brainCooldown = 0.0;
    double nextPositionTime = 0.0;
    glm::vec3 targetPosition{0.0f};
    float pointsModifier = 1.0f;
    int stage = 0;
    int power = 0;
    int strength = 0;
    engine::Ref<FoodComponent> foodPart;
    std::vector<std::string> FoodTags;
    bool canFear = true;
    std::vector<engine::Ref<BodyComponent>> bodyComponents;
    engine::Ref<engine::Node> modelTransform;
    engine::Ref<UnitComponent> unitComponent;
    engine::Ref<LevelComponent> levelComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> brainEvolution;

    void Fields(engine::FieldVisitor& v);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnStart() override { Setup(); }
    // The first-frame set-up: links, wander point here, strength from
    // growth. The player loader runs it again; it may run any number of times.
    void Setup();

    int GetStage() const { return stage; }
    int GetPower() const { return power; }
    int GetStrength() const { return strength; }
    float GetModifier() const { return pointsModifier; }
    void SetPower(int amount) { power = amount; }
    void SetStrength(int amount) { strength = amount; }
    // strength = power x (1 + growth stage), mirrored into foodPart.hardness;
    // nothing without a linked evolution component.
    void ResetStrength();
    float GetEscapeDistance() const { return 64.0f; }
    glm::vec3 GetTargetPosition() const { return targetPosition; }
    engine::Node* GetTarget() const { return targetTransform.Get(); }
    engine::Node* GetPredator() const { return predatorTransform.Get(); }
    engine::Node* GetModelTransform() const { return modelTransform.Get(); }
    MoveComponent* GetMovement() const;

    void Cooldown(float amount);
    bool IsOnCooldown() const;
    bool CanFindPosition() const;
    // Prey; a given node's FoodComponent remembers this hunter.
    void SetTarget(engine::Node* target);
    // Brain off, then every body component off in order ("Mouth" nodes
    // deactivated too); absent or dying entries are skipped.
    void DisableBrain();
    // The diet rule.
    bool CanEatFood(const FoodComponent& targetFood) const;
    // Offers a predator: the nearer threat wins, on a tie the first stays.
    void MakeAfraidOf(engine::Node* fearedTransform);
    void ForgetPredator() { predatorTransform.Reset(); }
    // Next wander point: up to 16 x local scale away on x and z.
    void FindNewPosition();
};

}  // namespace Ostrel
