#include "game/creatures/BrainSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/MoveComponent.h"

namespace Ostrel {

void BrainSystem::OnUpdate() {
    double now = engine::Time::GameTime();
    BrainComponent::List.ForEach([now](BrainComponent& brain) { Decide(brain, now); });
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
