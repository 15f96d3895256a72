/*
 * Runs an attack in two steps that share currentVictim: TriggerFunction checks a contact and arms
 * the victim, and ProcessAttack, called from the animation's hit frame, bites or swallows it. Time
 * passes between the two, so ProcessAttack repeats the checks that may have changed. The cooldown
 * set by a bite blocks new contacts, not a hit frame already under way.
 */
#include "game/interactions/AttackTrigger.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"

namespace Ostrel {

void AttackTrigger::Fields(engine::FieldVisitor& v) {
    v.Field("shouldPunchscale", shouldPunchscale);
    v.Field("mouthTransform", mouthTransform);
}

void AttackTrigger::RefreshLinks() {
    engine::Node* root = LinkEaterParts(*this);
    MakeRoomForMeals(mouthTransform.Get());
    unitComponent = root ? root->GetComponent<UnitComponent>() : nullptr;
}

void AttackTrigger::LinkAnimation() {
    animationLinked = true;
    LinkAttackAnimation(*this, "Attack");
}

Eater AttackTrigger::AsEater() const { return EaterOf(*this, /*successForEveryEater=*/false); }

void AttackTrigger::TriggerFunction(engine::Collider& victimCollider) {
    // Covers a contact that arrives before OnStart.
    if (!animationLinked) LinkAnimation();
    if (mouthCooldown > engine::Time::GameTime()) return;
    auto* victimFood = victimCollider.GetNode()->GetComponent<FoodComponent>();
    if (!victimFood) return;
    // One victim at a time: while it waits for the hit frame, other contacts are ignored.
    if (currentVictim) {
        if (!IsConsumed(currentVictim.Get())) return;
        currentVictim.Reset();  // taken by someone else meanwhile: free again
    }
    const BrainComponent* brain = brainComponent.Get();
    if (IsConsumed(&victimCollider) || !brain || !brain->CanEatFood(*victimFood)) return;
    currentVictim = &victimCollider;
    if (victimCollider.GetNode()->CompareTag("Experience")) {
        ProcessAttack();
        return;
    }
    if (engine::Animator* a = animator.Get(); a && hasAttackAnim) a->SetTrigger("Attack");
}

void AttackTrigger::ProcessAttack() {
    engine::Collider* victim = currentVictim.Get();
    // Disarming first means every early return below leaves the trigger free for the next contact.
    currentVictim.Reset();
    if (IsConsumed(victim)) return;
    auto* victimFood = victim->GetNode()->GetComponent<FoodComponent>();
    if (!victimFood) return;
    Eater eater = AsEater();
    PlayContactHaptic(eater);
    if (ShouldBite(*victimFood)) {
        // The victim may have grown since the contact.
        if (eater.brain && eater.brain->CanEatFood(*victimFood)) Bite(eater, *victimFood);
        // The cooldown starts even when the victim has outgrown the biter and no bite lands.
        mouthCooldown = BiteCooldownUntil(eater);
        return;
    }
    // The callback holds a reference instead of this trigger or a raw pointer, so a unit destroyed
    // before it runs raises no event.
    engine::Ref<UnitComponent> unit = unitComponent;
    Swallow(eater, *victim, *victimFood, [unit] {
        if (UnitComponent* u = unit.Get()) OnEnemyKilled.Raise(u);
    });
}

}  // namespace Ostrel
