#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Object.h"
#include "game/creatures/CreatureAttack.h"
#include "game/interactions/Meal.h"

namespace Ostrel {

class UnitComponent;
class BrainComponent;
class PlayerComponent;
class EvolutionComponent;

// The attack volume of a creature that bites with an animation, under its
// food node. A contact only marks the victim and starts "Attack"; the
// animation's hit frame ("AttackComplete", through the model's
// AttackTriggerComponent) carries the attack out. "Experience" food is
// taken at once.
class AttackTrigger : public CreatureAttack {
public:
    // A creature with a unit killed a victim that had health.
    static inline engine::Event<UnitComponent*> OnEnemyKilled;

    bool shouldPunchscale = true;
    engine::Ref<engine::Node> mouthTransform;
    bool hasAttackAnim = false;
    double mouthCooldown = 0.0;
    engine::Ref<engine::Animator> animator;
    // Armed while set: the victim waiting for the hit frame.
    engine::Ref<engine::Collider> currentVictim;
    engine::Ref<engine::Node> foodTransform;
    engine::Ref<UnitComponent> unitComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
    std::vector<std::string> animatorParameters;

    void Fields(engine::FieldVisitor& v);

    void OnCreate() override { RefreshLinks(); }
    void OnStart() override { LinkAnimation(); }
    void RefreshLinks() override;
    void TriggerFunction(engine::Collider& victimCollider) override;
    // The hit frame: bites or kills the armed victim, then frees the trigger.
    // A victim that another eater took meanwhile, or that went, counts as absent.
    void ProcessAttack();
    bool IsArmed() const { return bool(currentVictim); }

private:
    void LinkAnimation();
    Eater AsEater() const;
    bool animationLinked = false;
};

}  // namespace Ostrel
