#include "game/creatures/MovementSystem.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/CreatureMath.h"
#include "game/creatures/MoveComponent.h"
#include "game/framework/GameData.h"

namespace Ostrel {

namespace {

// How many entries ahead the sweep asks for each level of what a step reads:
// the component (its two lines: the node and the speeds, then the handle,
// the request and the "Run" id, see MoveComponent.h), then the object
// table's slot of its animator (named in the component), then its node and
// animator (found through that slot), then the animator's values (found
// through the animator).
constexpr size_t kComponentAhead = 12;
constexpr size_t kSlotAhead = 9;
constexpr size_t kAnimatorAhead = 6;
constexpr size_t kValuesAhead = 3;

}  // namespace

void MovementSystem::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    float playerSpeed = game ? game->playerSpeed : 1.0f;
    // A plain index loop with the requests written out in it: behind a
    // lambda or a helper function the optimiser drops them as having no
    // effect.
    auto& list = MoveComponent::List;
    list.BeginWalk();
    for (size_t i = 0; i < list.Slots(); ++i) {
        const size_t n = list.Slots();
        if (i + kComponentAhead < n)
            if (const MoveComponent* ahead = list.At(i + kComponentAhead)) {
                __builtin_prefetch(ahead);
                __builtin_prefetch(&ahead->AnimatorComponent, 1);
            }
        if (i + kSlotAhead < n)
            if (const MoveComponent* ahead = list.At(i + kSlotAhead)) ahead->AnimatorComponent.Prefetch();
        if (i + kAnimatorAhead < n)
            if (const MoveComponent* ahead = list.At(i + kAnimatorAhead)) {
                if (const engine::Node* node = ahead->GetNode()) node->PrefetchPose();
                if (const engine::Animator* a = ahead->AnimatorComponent.Get()) a->PrefetchParameters();
            }
        if (i + kValuesAhead < n)
            if (const MoveComponent* ahead = list.At(i + kValuesAhead))
                if (const engine::Animator* a = ahead->AnimatorComponent.Get()) a->PrefetchValues();
        if (MoveComponent* m = list.At(i)) Move(*m, dt, playerSpeed);
    }
    list.EndWalk();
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
    static const engine::Node::TagId kPlayer = engine::Node::TagIdOf("Player");
    if (root->HasTag(kPlayer)) speed *= playerSpeed;
    root->SetPosition(from + d * speed);
    move.SetMoving(true);
    if (animator) animator->SetBool(move.run.In(*animator), true);
    move.VerticalMovement = 0.0f;
    move.HorizontalMovement = 0.0f;
}

}  // namespace Ostrel
