#include "game/creatures/BrainSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/MoveComponent.h"

namespace Ostrel {

namespace {

// How many entries ahead the sweep asks for the brain's own fields, then for
// the object table's slots its handles name (predator, prey, movement), and
// then for what it reaches through them: its node's pose, the predator's or
// prey's pose and its movement request.
constexpr size_t kBrainAhead = 10;
constexpr size_t kSlotAhead = 7;
constexpr size_t kReachedAhead = 4;

}  // namespace

void BrainSystem::OnUpdate() {
    double now = engine::Time::GameTime();
    // A plain index loop with the requests written out in it: behind a
    // lambda or a helper function the optimiser drops them as having no
    // effect.
    auto& list = BrainComponent::List;
    list.BeginWalk();
    for (size_t i = 0; i < list.Slots(); ++i) {
        const size_t n = list.Slots();
        if (i + kBrainAhead < n)
            if (const BrainComponent* ahead = list.At(i + kBrainAhead)) {
                // Its two lines: the node, then what a decision reads (see BrainComponent.h).
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->targetTransform);
            }
        if (i + kSlotAhead < n)
            if (const BrainComponent* ahead = list.At(i + kSlotAhead)) {
                ahead->predatorTransform.Prefetch();
                ahead->targetTransform.Prefetch();
                ahead->moveComponent.Prefetch();
            }
        if (i + kReachedAhead < n)
            if (const BrainComponent* ahead = list.At(i + kReachedAhead)) {
                if (const engine::Node* node = ahead->GetNode()) node->PrefetchPose();
                if (const MoveComponent* move = ahead->moveComponent.Get()) __builtin_prefetch(&move->VerticalMovement, 1);
                if (const engine::Node* other = ahead->GetPredator()) other->PrefetchPose();
                else if (const engine::Node* prey = ahead->GetTarget()) prey->PrefetchPose();
            }
        if (BrainComponent* brain = list.At(i)) Decide(*brain, now);
    }
    list.EndWalk();
}

void BrainSystem::Decide(BrainComponent& brain, double now) {
    glm::vec3 p = brain.GetNode()->Position();
    if (const engine::Node* predator = brain.GetPredator()) {
        glm::vec3 threat = predator->Position();
        float d = glm::distance(p, threat);
        // Forgotten beyond the escape distance, yet this frame still flees.
        if (d > brain.GetEscapeDistance()) brain.ForgetPredator();
        ProcessMovement(brain, d, p - threat);
        return;
    }
    if (brain.brainCooldown > now) {
        ProcessMovement(brain, 0.0f, glm::vec3(0.0f));
        return;
    }
    if (const engine::Node* prey = brain.GetTarget()) {
        glm::vec3 at = prey->Position();
        ProcessMovement(brain, glm::distance(p, at), at - p);
        return;
    }
    if (brain.nextPositionTime > now) {
        glm::vec3 goal = brain.GetTargetPosition();
        float d = glm::distance(p, goal);
        // Normalised only when there is somewhere to go: at the point itself it would be 0/0.
        ProcessMovement(brain, d, d > kArrivalRadius ? (goal - p) / d : glm::vec3(0.0f));
        return;
    }
    brain.FindNewPosition();
    ProcessMovement(brain, 0.0f, glm::vec3(0.0f));
}

void BrainSystem::ProcessMovement(BrainComponent& brain, float distance, const glm::vec3& direction) {
    MoveComponent* move = brain.GetMovement();
    if (!move) return;  // a brain without movement: nothing to steer
    bool go = distance > kArrivalRadius;
    move->HorizontalMovement = go ? direction.x : 0.0f;
    move->VerticalMovement = go ? direction.z : 0.0f;
}

}  // namespace Ostrel
