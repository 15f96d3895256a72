/*
 * Catches prey without health by hand and eats it in timed stages. TriggerFunction vets the
 * contact, parents the prey to the hand and starts the grab tween; its completion calls Shrink,
 * whose own completion calls CompleteCatch for the rewards and the weapon's return. The stages
 * pass a serial number instead of pointers, and HeldPrey resolves it again each time, because the
 * prey or the catcher may be gone by then. The weapon is hidden at the grab and shown at the end,
 * with isHidden keeping the two in step.
 */
#include "game/interactions/CatchTrigger.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/DisablerComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/PoisonComponent.h"
#include "game/interactions/Meal.h"
#include "game/interactions/ThrowingComponent.h"

namespace Ostrel {

void CatchTrigger::Fields(engine::FieldVisitor& v) {
    v.Field("animationName", animationName);
    v.Field("handTransform", handTransform);
    v.Field("weaponTransform", weaponTransform);
    v.Field("disabledComponents", disabledComponents);
}

void CatchTrigger::Link() {
    linked = true;
    LinkAttackAnimation(*this, animationName);
    // Must be read before the first HideWeapon scales the weapon to zero; ShowWeapon grows it back
    // to this size.
    if (engine::Node* weapon = weaponTransform.Get()) weaponSize = weapon->LocalScale();
    engine::Node* root = LinkEaterParts(*this);
    MakeRoomForMeals(handTransform.Get());
    throwingComponent = root ? root->GetComponent<ThrowingComponent>() : nullptr;
}

// Replaces the current pause, even with a shorter one. At game time 10, an amount of 2.5 sets
// 12.5, and a contact at exactly 12.5 is accepted.
void CatchTrigger::CooldownEating(float amount) { nextEating = engine::Time::GameTime() + double(amount); }

void CatchTrigger::TriggerFunction(engine::Collider& victimCollider) {
    if (!linked) Link();
    double now = engine::Time::GameTime();
    if (nextEating > now) return;
    engine::Node* victimFood = victimCollider.GetNode();
    auto* food = victimFood->GetComponent<FoodComponent>();
    // Nearly every overlap of the hands is with a creature that has health and
    // is never caught: that test reads only the prey's component list, which
    // the food lookup just read, so it comes before the catcher's brain.
    if (!food || victimFood->GetComponent<HealthComponent>()) return;
    // Prey already in another eater's mouth or hand is not caught twice.
    if (IsConsumed(&victimCollider)) return;
    BrainComponent* brain = brainComponent.Get();
    if (!brain || !brain->CanEatFood(*food)) return;

    // The checks end here; from this point the catch is committed, beginning with dropping any
    // throw in progress.
    if (ThrowingComponent* thrower = throwingComponent.Get()) thrower->AbortAttack();
    nextEating = now + kCatchRest;
    brain->Cooldown(engine::Random::Range(1.0f, 2.0f));
    brain->SetTarget(nullptr);
    victimFood->SetTag("Untagged");
    // The whole creature is moved, not just its food node; food without a parent is moved itself.
    engine::Node* victimRoot = victimFood->Parent() ? victimFood->Parent() : victimFood;
    if (engine::Node* hand = handTransform ? handTransform.Get() : foodTransform.Get()) victimRoot->SetParent(hand, true);
    HideWeapon();
    if (playerComponent) PlayHaptic(engine::HapticKind::LightImpact);
    if (engine::Animator* a = animator.Get(); a && hasAttackAnim) a->SetTrigger(animationName);
    if (DisablerComponent* disabler = food->GetDisabler()) disabler->DestroyComponents();

    // Older tweens on the prey would fight the grab for its position and rotation. This has to
    // come before the new tweens start, or it would end them as well.
    engine::Tween::Kill(victimRoot);
    engine::Tween::RotateLocal(victimRoot, {90.0f, 0.0f, 0.0f}, kGrabSeconds);
    engine::Ref<CatchTrigger> self(this);
    uint32_t serial = HoldPrey(victimRoot, victimFood);
    // The reference and serial let the callback do nothing if the trigger was destroyed or the
    // prey is no longer held.
    engine::Tween::MoveLocal(victimRoot, glm::vec3(0.0f), kGrabSeconds).OnComplete([self, serial] {
        if (CatchTrigger* trigger = self.Get()) trigger->Shrink(serial);
    });

    if (auto* victimBrain = victimRoot->GetComponent<BrainComponent>()) victimBrain->DisableBrain();
    EndPlayersRun(victimRoot);
}

// The slots form a ring indexed by serial. Were kCatchesAtOnce 4, serials 1 and 5 would share slot
// 1; after catch 5, HeldPrey(1) finds serial 5 there and returns null, so a late callback cannot
// act on the wrong prey.
uint32_t CatchTrigger::HoldPrey(engine::Node* victimRoot, engine::Node* victimFood) {
    uint32_t serial = ++catches;
    caught[serial % kCatchesAtOnce] = CaughtPrey{victimRoot, victimFood, serial};
    return serial;
}

const CatchTrigger::CaughtPrey* CatchTrigger::HeldPrey(uint32_t serial) const {
    const CaughtPrey& prey = caught[serial % kCatchesAtOnce];
    // The serial must match and the prey's root must still exist. The pointer refers to the slot
    // itself, so a later catch can overwrite what it shows.
    return prey.serial == serial && prey.root ? &prey : nullptr;
}

void CatchTrigger::Shrink(uint32_t serial) {
    const CaughtPrey* prey = HeldPrey(serial);
    if (!prey) return;
    engine::Node* victimRoot = prey->root.Get();
    engine::Ref<CatchTrigger> self(this);
    // The target is relative to the prey's size at this moment, so large and small prey shrink by
    // the same factor.
    engine::Tween::ScaleLocal(victimRoot, kShrunkScale * victimRoot->LocalScale(), kShrinkSeconds)
        .SetEase(engine::Ease::InOutBack)
        .SetDelay(kHoldSeconds)
        .OnComplete([self, serial] {
            if (CatchTrigger* trigger = self.Get())
                if (const CaughtPrey* held = trigger->HeldPrey(serial))
                    trigger->CompleteCatch(held->root.Get(), held->food.Get());
        });
}

void CatchTrigger::CompleteCatch(engine::Node* victimRoot, engine::Node* victimFood) {
    BrainComponent* brain = brainComponent.Get();
    PunchEaterModel(brain);
    engine::Node* root = foodTransform ? foodTransform->Parent() : nullptr;
    DeathComponent* death = root ? root->GetComponent<DeathComponent>() : nullptr;
    // A catcher that died while its hands were full keeps its parts switched off.
    ShowWeapon(!(death && death->isDead));
    victimRoot->SetActive(false);
    // Health, progress and the success haptic need an evolution component; a catcher without one
    // just makes the prey vanish.
    if (EvolutionComponent* evolution = evolutionComponent.Get()) {
        if (engine::Node* food = foodTransform.Get())
            if (auto* health = food->GetComponent<HealthComponent>()) health->AddHealth(1, false);
        evolution->AddProgress(brain ? brain->GetModifier() : 1.0f);
        PlayHaptic(engine::HapticKind::Success);
        if (brain) brain->ResetStrength();
    }
    // Poison acts last, so the catcher is paid for the meal before dying of it. The food node may
    // be gone by now, hence the null test.
    if (victimFood && victimFood->GetComponent<PoisonComponent>() && death) death->Die();
}

void CatchTrigger::HideWeapon() {
    engine::Node* weapon = weaponTransform.Get();
    // A second catch while the weapon is already hidden must not restart the tween. Without a
    // weapon, the listed parts are left alone too.
    if (!weapon || isHidden) return;
    isHidden = true;
    engine::Tween::Rewind(weapon);
    engine::Tween::ScaleLocal(weapon, glm::vec3(0.0f), kWeaponSeconds);
    for (const auto& part : disabledComponents)
        if (BodyComponent* c = part.Get()) c->SetEnabled(false);
}

void CatchTrigger::ShowWeapon(bool reenable) {
    engine::Node* weapon = weaponTransform.Get();
    if (!weapon || !isHidden) return;
    isHidden = false;
    engine::Tween::Rewind(weapon);
    engine::Tween::ScaleLocal(weapon, weaponSize, kWeaponSeconds);
    // The weapon regains its size either way; this decides just whether the parts are switched on
    // again.
    if (!reenable) return;
    for (const auto& part : disabledComponents)
        if (BodyComponent* c = part.Get()) c->SetEnabled(true);
}

}  // namespace Ostrel
