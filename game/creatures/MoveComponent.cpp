#include "game/creatures/MoveComponent.h"

#include "game/creatures/PlayerComponent.h"

namespace Ostrel {

void MoveComponent::Fields(engine::FieldVisitor& v) {
    v.Field("MoveSpeed", MoveSpeed);
    v.Field("RotationSpeed", RotationSpeed);
    v.Field("AnimatorComponent", AnimatorComponent);
    v.Field("noDebuff", noDebuff);
    v.Field("animatorSpeed", animatorSpeed);
    v.Field("speedDebuff", speedDebuff);
}

void MoveComponent::OnStart() {
    if (engine::Animator* a = AnimatorComponent.Get()) a->speed = animatorSpeed;
    DebuffNpc();
}

void MoveComponent::OnFrame() {
    if (engine::Animator* a = AnimatorComponent.Get()) a->speed = animatorSpeed;
}

void MoveComponent::DebuffNpc() {
    if (GetComponent<PlayerComponent>() || noDebuff) return;
    MoveSpeed *= speedDebuff;
    if (engine::Animator* a = AnimatorComponent.Get()) a->speed *= 0.65f;
}

}  // namespace Ostrel
