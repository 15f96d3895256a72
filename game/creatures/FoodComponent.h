#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/HunterList.h"

namespace Ostrel {

class BrainComponent;
class UnitComponent;
class LevelComponent;
class TargetComponent;
class HealthComponent;
class DisablerComponent;

// Makes its node edible: food-chain stage, hardness, worth in points, and
// every hunter that ever chose it as prey. On a creature it sits on "Food"
// and finds the creature's parts on its parent, the root.
class FoodComponent : public BodyComponent {
public:
    int stage = 0;
    int hardness = 0;
    float value = 1.0f;
    bool usingDeathAnim = false;

    void Fields(engine::FieldVisitor& v);

    void OnStart() override;
    // Every hunter that chose this food loses its prey.
    void OnDisable() override;

    int GetStage() const { return stage; }
    int GetHardness() const { return hardness; }
    void SetHardness(int amount) { hardness = amount; }
    bool IsUsingDeathAnim() const { return usingDeathAnim; }
    float GetValue() const { return value < 1.0f ? 1.0f : value; }
    bool IsTarget() const;
    engine::Node* GetTargetPoint() const;
    HealthComponent* GetHealth() const;
    BrainComponent* GetBrain() const;
    LevelComponent* GetLevelComponent() const;
    DisablerComponent* GetDisabler() const;
    UnitComponent* GetUnit() const;

    // Remembered once each; a new hunter takes the entry of one that is gone,
    // so the list holds at most the hunters alive at once.
    void AddHunter(BrainComponent* brain) { hunters.Add(brain); }
    const HunterList& Hunters() const { return hunters; }

private:
    HunterList hunters;
    engine::Ref<UnitComponent> unitComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<LevelComponent> levelComponent;
    engine::Ref<TargetComponent> targetComponent;
    engine::Ref<HealthComponent> healthComponent;
    engine::Ref<DisablerComponent> disabledComponent;
};

}  // namespace Ostrel
