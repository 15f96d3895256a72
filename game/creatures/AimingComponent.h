#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class MoveComponent;
class CreatureThrower;

// Picks, after every frame of gameplay, the nearest offered target that is
// on screen (or just beyond its edges), turns the creature toward it and asks
// the creature's thrower to attack it. Two levels below the creature root.
class AimingComponent : public BodyComponent {
public:
    engine::Ref<engine::Node> aimingTarget;
    engine::Ref<engine::Node> aimingTransform;
    engine::Ref<MoveComponent> moveComponent;
    engine::Ref<CreatureThrower> throwingComponent;
    // Offered aim points, in the order they came: ties go to the first.
    std::vector<engine::Ref<engine::Node>> targetsList;
    float hScreenDistance = 160.0f;  // pixels beyond the left and right edges
    float vScreenDistance = 64.0f;   // pixels below the bottom; twice that above the top

    AimingComponent() { all.push_back(this); }
    ~AimingComponent() override;
    // Every aiming component in existence, in no set order: a target that
    // goes away withdraws from them without walking the whole scene.
    static const std::vector<AimingComponent*>& All() { return all; }

    void Fields(engine::FieldVisitor& v);

    void OnStart() override { Link(); }
    void OnLateFrame() override;

    void AddToTargets(engine::Node* targetTransform);
    void RemoveFromTargets(engine::Node* targetTransform);
    // The strictly nearest visible target; destroyed or switched-off entries
    // are dropped on the way.
    engine::Node* GetClosestTarget();
    bool IsTargetVisible(const engine::Node& target) const;

private:
    void Link();
    void RotateTowardsTarget(const engine::Node& target);
    void AttemptToAttack();
    bool linked = false;
    static inline std::vector<AimingComponent*> all;
};

}  // namespace Ostrel
