#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/interactions/Meal.h"
#include "game/creatures/TriggerComponent.h"

namespace Ostrel {

class BrainComponent;
class PlayerComponent;
class EvolutionComponent;

// A creature's mouth, on "Food/Mouth": bites what the diet rule allows and
// swallows it once it has one point of health left (or none at all).
class MouthTrigger : public TriggerComponent {
public:
    std::string animationName = "Attack";
    bool shouldPunchscale = true;
    engine::Ref<engine::Node> mouthTransform;
    bool hasAttackAnim = false;
    double mouthCooldown = 0.0;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> foodTransform;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
    std::vector<std::string> animatorParameters;

    void Fields(engine::FieldVisitor& v);

    void OnStart() override { Link(); }
    void TriggerFunction(engine::Collider& victimCollider) override;

private:
    // The links of the first frame; a contact that comes before it links first.
    void Link();
    Eater AsEater() const;
    static engine::Routine PushBack(engine::Ref<engine::Node> attackerTransform, engine::Ref<engine::Node> victimTransform);

    bool linked = false;
};

}  // namespace Ostrel
