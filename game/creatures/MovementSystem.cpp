#include "game/creatures/MovementSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/CreatureMath.h"
#include "game/creatures/MoveComponent.h"
#include "game/framework/GameData.h"

namespace Ostrel {

void MovementSystem::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    float playerSpeed = game ? game->playerSpeed : 1.0f;
    MoveComponent::List.ForEach([&](MoveComponent& m) { Move(m, dt, playerSpeed); });
}

void MovementSystem::Move(MoveComponent& move, float deltaTime, float playerSpeed) {
    float v = move.VerticalMovement;
    float h = move.HorizontalMovement;
    engine::Animator* animator = move.AnimatorComponent.Get();
    if (h == 0.0f && v == 0.0f) {
        move.SetMoving(false);
        if (animator) animator->SetBool(move.run.In(*animator), false);
        return;
    }
    engine::Node* root = move.GetNode();
    glm::vec3 d = SafeNormalize(glm::vec3(h, 0.0f, v));
    // Both reads before either write: a turn of the root leaves its own
    // position where it is, so the pose is worked out once, not again
    // between the two writes.
    const glm::vec3 from = root->Position();
    glm::vec3 facing = RotateTowards(root->Forward(), d, move.RotationSpeed * deltaTime);
    root->SetRotation(YawRotation(facing));
    float speed = move.MoveSpeed * deltaTime;
    if (root->CompareTag("Player")) speed *= playerSpeed;
    root->SetPosition(from + d * speed);
    move.SetMoving(true);
    if (animator) animator->SetBool(move.run.In(*animator), true);
    move.VerticalMovement = 0.0f;
    move.HorizontalMovement = 0.0f;
}

}  // namespace Ostrel
