#pragma once
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/render/MaterialAsset.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class MeshRenderer;
}

namespace Ostrel {

class FoodComponent;
class MoveComponent;
class CreatureAttack;
class BrainComponent;
class HealthComponent;

// Lets a creature of the player's own diet stand idle, untouchable, until
// the player hires it as a teammate. On the root of computer creatures only.
class UnitComponent : public BodyComponent {
public:
    // A unit was disabled (death, unloading).
    static inline engine::Event<UnitComponent*> OnUnitDisabled;

    const engine::MaterialAsset* activeMaterial = nullptr;
    const engine::MaterialAsset* inactiveMaterial = nullptr;
    bool isHired = false;
    engine::Ref<engine::Node> modelTransform;
    engine::Ref<engine::Node> followTransform;

    void Fields(engine::FieldVisitor& v);

    void OnCreate() override;
    // Idles when the player's creature has this creature's diet. Nothing
    // when no player is spawned (a menu backdrop) or this is the player's own.
    void OnStart() override;
    void OnDisable() override;

    BrainComponent* GetBrain() const;
    engine::Node* GetFollowTransform() const { return followTransform.Get(); }
    MoveComponent* GetMoveComponent() const;
    HealthComponent* GetHealth() const;
    void SetFollowTransform(engine::Node* inputTransform) { followTransform = inputTransform; }
    // Wakes the idle creature as a teammate, once, with a punch of its model.
    void HireUnit();

private:
    void MakeInactive();
    void SetSkin(const engine::MaterialAsset* material);
    void SetFoodBox(bool on);

    engine::Ref<FoodComponent> foodComponent;
    engine::Ref<MoveComponent> moveComponent;
    engine::Ref<CreatureAttack> attackComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<HealthComponent> healthComponent;
    engine::Ref<engine::MeshRenderer> skinnedMeshRenderer;
};

}  // namespace Ostrel
