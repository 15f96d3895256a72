#pragma once
#include "engine/core/Event.h"
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Object.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace Ostrel {

class BrainComponent;
class FoodComponent;
class PlayerComponent;
class EvolutionComponent;

// What mouths and attacks share: who eats, the bite, the swallow that pulls
// a victim into the eater's mouth, and the meal that completes it.

// The eating side of one bite or swallow.
struct Eater {
    BrainComponent* brain = nullptr;
    PlayerComponent* player = nullptr;
    EvolutionComponent* evolution = nullptr;
    engine::Node* food = nullptr;   // the eater's food node
    engine::Node* mouth = nullptr;  // where a swallowed victim is pulled in
    bool shouldPunchscale = true;
    // The success haptic at the end of a meal: every eater's, or the player's alone.
    bool successForEveryEater = true;
};

// The attack animation of a trigger: the controller on "Model" beside it and
// whether it has the named trigger parameter.
struct AttackAnimation {
    engine::Ref<engine::Animator> animator;
    std::vector<std::string> parameters;
    bool has = false;
    // Looks up "Model" under the trigger's parent.
    void Link(const engine::Node* trigger, const std::string& parameter);
};

// The eater's parts as a trigger under its food node finds them: the food
// node is the trigger's parent, the parts sit on the food node's parent.
struct EaterParts {
    engine::Node* food = nullptr;
    engine::Node* root = nullptr;
    BrainComponent* brain = nullptr;
    PlayerComponent* player = nullptr;
    EvolutionComponent* evolution = nullptr;
};
EaterParts FindEaterParts(const engine::Node* trigger);

// The first-frame links a trigger under a food node keeps (mouth, attack,
// catch): its attack animation, and the eater's parts. The latter returns
// the creature root.
template <class Trigger>
void LinkAttackAnimation(Trigger& trigger, const std::string& parameter) {
    AttackAnimation attack;
    attack.Link(trigger.GetNode(), parameter);
    trigger.animator = attack.animator;
    trigger.animatorParameters = std::move(attack.parameters);
    trigger.hasAttackAnim = attack.has;
}
// Prey a mouth or hand holds at once in a steady run: their nodes stay its
// children until they are cleared away.
inline constexpr size_t kMealsHeldAtOnce = 4;
void MakeRoomForMeals(engine::Node* into);
template <class Trigger>
engine::Node* LinkEaterParts(Trigger& trigger) {
    EaterParts parts = FindEaterParts(trigger.GetNode());
    trigger.foodTransform = parts.food;
    trigger.brainComponent = parts.brain;
    trigger.playerComponent = parts.player;
    trigger.evolutionComponent = parts.evolution;
    MakeRoomForMeals(parts.food);
    return parts.root;
}

// The eating side of a linked trigger (mouth, attack, catch).
template <class Trigger>
Eater EaterOf(const Trigger& trigger, bool successForEveryEater) {
    Eater e;
    e.brain = trigger.brainComponent.Get();
    e.player = trigger.playerComponent.Get();
    e.evolution = trigger.evolutionComponent.Get();
    e.food = trigger.foodTransform.Get();
    e.mouth = trigger.mouthTransform.Get();
    e.shouldPunchscale = trigger.shouldPunchscale;
    e.successForEveryEater = successForEveryEater;
    return e;
}

// A victim that is gone, switched off, or already another eater's meal
// (untagged): it must not be bitten, swallowed or counted again.
bool IsConsumed(const engine::Collider* victim);
// A bite (one point of damage) rather than a swallow: the victim survives
// one more point, or dies by its own death animation.
bool ShouldBite(const FoodComponent& victimFood);
// One point of damage, when the victim has health to take it.
// Class-wide news of meals, for the sounds: a bite of food that has health,
// and a swallow.
struct MealEvents {
    static inline engine::Event<const Eater&> OnBite;
    static inline engine::Event<const Eater&> OnSwallow;
};

void Bite(const Eater& eater, FoodComponent& victimFood);
// Until when a mouth rests after a bite.
double BiteCooldownUntil(const Eater& eater);
// Light impact, for the player's creature only.
void PlayContactHaptic(const Eater& eater);
// Through the game's haptics, when it has them.
void PlayHaptic(engine::HapticKind kind);
// The eater's model bounces once a meal or a catch is done.
void PunchEaterModel(const BrainComponent* brain);
// A victim that was the player's creature: its run ends, and its callers stay
// in the world rather than go with the body.
void EndPlayersRun(engine::Node* victimRoot);
// Takes the victim whole: untagged, killed when it has health (then
// `onKilled` runs), pulled into the mouth over 0.25 s and switched off; the
// meal completes when the pull ends.
void Swallow(const Eater& eater, engine::Collider& victim, FoodComponent& victimFood,
             const std::function<void()>& onKilled = {});

}  // namespace Ostrel
