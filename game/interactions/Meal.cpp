/*
 * Splits a meal into finding the eater's parts, refusing a consumed victim, choosing between bite
 * and swallow, and carrying it out. Swallow marks the victim, hangs it under the mouth and shrinks
 * it there. The eater's reward waits until the move tween completes, held meanwhile as a MealEnd
 * in a shared set of slots. Both creatures may vanish in between, so the end skips whatever is
 * gone.
 */
#include "game/interactions/Meal.h"

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/DisablerComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/shared/ResetSystem.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {
namespace {

constexpr float kSwallowSeconds = 0.25f;
// A factor on the scale the victim had when swallowed: a victim at 2 ends at 0.3.
constexpr float kSwallowedScale = 0.15f;

// What the meal's end needs, held by handle: either side may be gone by then.
struct MealEnd {
    engine::Ref<engine::Node> victimRoot;
    // The local scale under the mouth, read after the victim was reparented.
    glm::vec3 defaultScale{1.0f};
    float value = 1.0f;
    engine::Ref<BrainComponent> brain;
    engine::Ref<EvolutionComponent> evolution;
    engine::Ref<engine::Node> eaterFood;
    bool shouldPunchscale = true;
    bool success = true;

    // The victim is hidden even when the eater is gone; the health, progress and haptic need the
    // eater's evolution component.
    void operator()() const {
        BrainComponent* b = brain.Get();
        if (shouldPunchscale) PunchEaterModel(b);
        if (engine::Node* root = victimRoot.Get()) {
            root->SetActive(false);
            // Stops the scale and rotation tweens first, so that neither can overwrite the final
            // scale set next.
            engine::Tween::Kill(root);
            root->SetLocalScale(kSwallowedScale * defaultScale);
        }
        EvolutionComponent* e = evolution.Get();
        if (!e) return;
        if (engine::Node* food = eaterFood.Get())
            if (auto* health = food->GetComponent<HealthComponent>()) health->AddHealth(1, false);
        // A value of 2 with a modifier of 1.5 adds 3; without a brain the modifier counts as 1. It
        // is read before ResetStrength below.
        e->AddProgress(value * (b ? b->GetModifier() : 1.0f));
        if (success) PlayHaptic(engine::HapticKind::Success);
        if (b) b->ResetStrength();
    }
};

// The ends of meals under way. A completion callback holds only a slot and its
// serial, small enough to sit inside the callback without a heap block; a slot
// is free again once its meal ended or its tween stopped without completing
// (killed, or its victim destroyed). The slots are kept between meals, so
// swallowing allocates nothing once as many meals have run at once as ever.
class PendingMealEnds {
public:
    std::function<void()> Hold(const MealEnd& end, engine::TweenId tween) {
        uint32_t index = FreeSlot();
        Slot& slot = slots[index];
        slot.end = end;
        slot.tween = tween;
        slot.used = true;
        // Each reuse raises the serial, so a late callback from an earlier meal, say 3 against a
        // current 4, finds no match and does nothing.
        uint32_t serial = ++slot.serial;
        // Captures the index and not a pointer to the slot, because the vector may move its slots
        // when it grows.
        return [this, index, serial] { Run(index, serial); };
    }

private:
    struct Slot {
        MealEnd end;
        engine::TweenId tween;
        uint32_t serial = 0;
        bool used = false;
    };

    uint32_t FreeSlot() {
        if (slots.capacity() == 0) slots.reserve(kFirstSlots);
        for (uint32_t i = 0; i < slots.size(); ++i) {
            Slot& slot = slots[i];
            // A slot still marked used counts as free when its tween is no longer active; this is
            // how killed meals give theirs back.
            if (slot.used && engine::TweenHandle(slot.tween).IsActive()) continue;
            slot.used = false;
            return i;
        }
        slots.emplace_back();
        return uint32_t(slots.size() - 1);
    }

    void Run(uint32_t index, uint32_t serial) {
        Slot& slot = slots[index];
        if (!slot.used || slot.serial != serial) return;
        // Freed before the end runs, so a second call with the same serial stops at the check
        // above.
        slot.used = false;
        // The end may start further meals, which may reuse this slot.
        MealEnd end = slot.end;
        end();
    }

    static constexpr size_t kFirstSlots = 64;
    std::vector<Slot> slots;
};

// Must outlive the tweens, because their callbacks keep its address; the function's static gives
// one instance for all eaters.
PendingMealEnds& MealEnds() {
    static PendingMealEnds ends;
    return ends;
}

}  // namespace

// Swallowed victims become children of this node, so the space is reserved ahead of the first
// meal.
void MakeRoomForMeals(engine::Node* into) {
    if (into) into->ReserveChildren(kMealsHeldAtOnce);
}

void PlayHaptic(engine::HapticKind kind) {
    if (VibrationsSystem* v = VibrationsSystem::i.Get()) v->Vibrate(int(kind));
}

void PunchEaterModel(const BrainComponent* brain) {
    engine::Node* model = brain ? brain->GetModelTransform() : nullptr;
    if (!model) return;
    engine::Tween::Kill(model);
    // The strength follows the model's current scale: at scale 2 the punch is 0.2.
    engine::Tween::PunchScale(model, 0.1f * model->LocalScale(), 1.2f, 6, 1.0f).SetEase(engine::Ease::OutBack);
}

namespace {

// The eater's creature root: where its brain sits, else above its food node.
engine::Node* EaterRoot(const Eater& eater) {
    if (eater.brain) return eater.brain->GetNode();
    return eater.food && eater.food->Parent() ? eater.food->Parent() : eater.food;
}

}  // namespace

// Does nothing unless the victim is the player.
void EndPlayersRun(engine::Node* victimRoot) {
    if (!victimRoot || !victimRoot->GetComponent<PlayerComponent>()) return;
    if (ResetSystem* reset = ResetSystem::i.Get()) reset->ResetDeath();
    // Detached so that it is not switched off together with the victim's root when the meal ends.
    if (engine::Node* callers = victimRoot->Find("Callers/Object Caller")) callers->SetParent(nullptr, true);
}

// Expects the model as a sibling of the trigger, named "Model". Linking again starts afresh, and
// without a model or animator the list is empty and has is false.
void AttackAnimation::Link(const engine::Node* trigger, const std::string& parameter) {
    engine::Node* parent = trigger ? trigger->Parent() : nullptr;
    engine::Node* model = parent ? parent->Find("Model") : nullptr;
    animator = model ? model->GetComponent<engine::Animator>() : nullptr;
    parameters.clear();
    if (engine::Animator* a = animator.Get()) parameters = a->ParameterNames();
    has = false;
    for (const std::string& name : parameters)
        if (name == parameter) has = true;
}

// Relies on the order root, food node, trigger: the trigger's parent is the food node and that
// node's parent the root. If the root is missing, just the food is filled in.
EaterParts FindEaterParts(const engine::Node* trigger) {
    EaterParts parts;
    parts.food = trigger ? trigger->Parent() : nullptr;
    engine::Node* root = parts.food ? parts.food->Parent() : nullptr;
    parts.root = root;
    if (!root) return parts;
    parts.brain = root->GetComponent<BrainComponent>();
    parts.player = root->GetComponent<PlayerComponent>();
    parts.evolution = root->GetComponent<EvolutionComponent>();
    return parts;
}

// A null victim counts as consumed. "Untagged" is the mark Swallow sets, so prey still shrinking
// in one mouth is refused by the next.
bool IsConsumed(const engine::Collider* victim) {
    if (!victim || victim->IsDestroying()) return true;
    const engine::Node* node = victim->GetNode();
    return node->IsDestroying() || !node->ActiveInHierarchy() || node->CompareTag("Untagged");
}

// False means the victim can be swallowed whole: it has no health left, or none at all, and no
// death animation.
bool ShouldBite(const FoodComponent& victimFood) {
    const HealthComponent* health = victimFood.GetHealth();
    return (health && health->HasHealth()) || victimFood.IsUsingDeathAnim();
}

void Bite(const Eater& eater, FoodComponent& victimFood) {
    // Content gives death-animated food health; without it there is nothing to hurt.
    if (HealthComponent* health = victimFood.GetHealth()) health->TakeDamage(1, eater.player, false, EaterRoot(eater));
    MealEvents::OnBite.Raise(eater);
}

// At game time 10 the player may bite again at 10.4, other eaters at 11.2.
double BiteCooldownUntil(const Eater& eater) { return engine::Time::GameTime() + (eater.player ? 0.4 : 1.2); }

void PlayContactHaptic(const Eater& eater) {
    if (eater.player) PlayHaptic(engine::HapticKind::LightImpact);
}

// onKilled runs only for a victim that has a health component, right after the damage.
void Swallow(const Eater& eater, engine::Collider& victim, FoodComponent& victimFood,
             const std::function<void()>& onKilled) {
    engine::Node* victimFoodNode = victim.GetNode();
    MealEvents::OnSwallow.Raise(eater);
    // Marked before the damage and onKilled, so code they reach already sees the victim as
    // consumed.
    victimFoodNode->SetTag("Untagged");
    if (HealthComponent* health = victimFood.GetHealth()) {
        health->TakeDamage(1, eater.player, false, EaterRoot(eater));
        if (onKilled) onKilled();
    }
    engine::Node* victimRoot = victimFoodNode->Parent() ? victimFoodNode->Parent() : victimFoodNode;
    // Has to come before the scale is read and the tweens start, since both work in the new
    // parent's space.
    if (engine::Node* into = eater.mouth ? eater.mouth : eater.food) victimRoot->SetParent(into, true);
    if (BrainComponent* brain = eater.brain) {
        brain->Cooldown(engine::Random::Range(2.0f, 3.0f));
        // Drops the target so that the eater stops pursuing what it has just swallowed.
        brain->SetTarget(nullptr);
    }
    if (DisablerComponent* disabler = victimFood.GetDisabler()) disabler->DestroyComponents();

    MealEnd end;
    end.victimRoot = victimRoot;
    end.defaultScale = victimRoot->LocalScale();
    end.value = victimFood.GetValue();
    end.brain = eater.brain;
    end.evolution = eater.evolution;
    end.eaterFood = eater.food;
    end.shouldPunchscale = eater.shouldPunchscale;
    end.success = eater.successForEveryEater || eater.player;
    // Clears older tweens on the root before the three new ones start; afterwards it would stop
    // those too.
    engine::Tween::Kill(victimRoot);
    engine::Tween::ScaleLocal(victimRoot, kSwallowedScale * end.defaultScale, kSwallowSeconds);
    engine::Tween::RotateLocal(victimRoot, {360.0f, 360.0f, 0.0f}, kSwallowSeconds);
    // All three tweens last equally long, and this one alone carries the end of the meal.
    engine::TweenHandle move = engine::Tween::MoveLocal(victimRoot, glm::vec3(0.0f), kSwallowSeconds);
    move.OnComplete(MealEnds().Hold(end, move.Id()));

    // The value and scale are already copied into the end, so nothing that dying changes on the
    // victim alters the reward.
    if (auto* death = victimRoot->GetComponent<DeathComponent>()) death->Die();
    if (auto* brain = victimRoot->GetComponent<BrainComponent>()) brain->DisableBrain();
    EndPlayersRun(victimRoot);
}

}  // namespace Ostrel
