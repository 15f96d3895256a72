/*
 * Turns a contact with a victim into a bite or a swallow. Resting mouths, victims without a food
 * part or already consumed, and food the diet rule refuses all end the contact before haptics or
 * animation start. A bite sets the cooldown and, for the player's creature, starts a delayed push
 * away from the victim. A swallow is handed to Swallow and sets no cooldown here.
 */
#include "game/interactions/MouthTrigger.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureMath.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/PlayerComponent.h"

namespace Ostrel {

void MouthTrigger::Fields(engine::FieldVisitor& v) {
    v.Field("animationName", animationName);
    v.Field("shouldPunchscale", shouldPunchscale);
    v.Field("mouthTransform", mouthTransform);
}

void MouthTrigger::Link() {
    linked = true;
    LinkAttackAnimation(*this, animationName);
    LinkEaterParts(*this);
    // LinkEaterParts makes room under the food node only; swallowed prey is pulled into the mouth,
    // which needs its own.
    MakeRoomForMeals(mouthTransform.Get());
}

Eater MouthTrigger::AsEater() const { return EaterOf(*this, /*successForEveryEater=*/true); }

void MouthTrigger::TriggerFunction(engine::Collider& victimCollider) {
    if (!linked) Link();
    if (mouthCooldown > engine::Time::GameTime()) return;
    auto* victimFood = victimCollider.GetNode()->GetComponent<FoodComponent>();
    if (!victimFood || IsConsumed(&victimCollider)) return;
    const BrainComponent* brain = brainComponent.Get();
    if (!brain || !brain->CanEatFood(*victimFood)) return;

    Eater eater = AsEater();
    PlayContactHaptic(eater);
    if (engine::Animator* a = animator.Get(); a && hasAttackAnim) a->SetTrigger(animationName);
    if (ShouldBite(*victimFood)) {
        Bite(eater, *victimFood);
        if (PlayerComponent* player = eater.player)
            engine::StartRoutine(this, PushBack(engine::Ref<engine::Node>(player->GetNode()),
                                                engine::Ref<engine::Node>(victimFood->GetNode())));
        mouthCooldown = BiteCooldownUntil(eater);
        return;
    }
    Swallow(eater, victimCollider, *victimFood);
}

engine::Routine MouthTrigger::PushBack(engine::Ref<engine::Node> attackerTransform,
                                       engine::Ref<engine::Node> victimTransform) {
    co_await engine::WaitSeconds(0.2f);
    engine::Node* attacker = attackerTransform.Get();
    engine::Node* victim = victimTransform.Get();
    // Either creature may be gone after the wait, which is why the routine carries Refs and
    // resolves them only now.
    if (!attacker || !victim) co_return;
    glm::vec3 direction = SafeNormalize(attacker->Position() - victim->Position());
    glm::vec3 local = attacker->LocalPosition();
    // Only x and z change, so the attacker keeps its height. With the attacker at x 2 and the
    // victim level with it at x 5, the direction is (-1, 0, 0) and local x drops by 1.6.
    glm::vec3 target(local.x + 1.6f * direction.x, local.y, local.z + 1.6f * direction.z);
    engine::Tween::Move(attacker, target, 0.2f);
}

}  // namespace Ostrel
