#include "game/creatures/MoveComponent.h"

#include <algorithm>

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

namespace {

// The scene's frame walk visits move components in the order they started,
// which is nearly always the order of MoveComponent::List. Each visit finds
// itself in the list (where the one before it stopped, or a few places on)
// and asks the memory for what the visits some places later read: the
// component's second line, then the table slot of its animator, then the
// animator's speed. A visit that does not find itself asks for nothing: the
// cursor takes up again at the start of the next walk.
constexpr size_t kLineAhead = 12;
constexpr size_t kSlotAhead = 8;
constexpr size_t kSpeedAhead = 4;
constexpr size_t kResync = 4;
size_t frameCursor = 0;

void PrefetchLaterVisits(const MoveComponent* self) {
    const auto& list = MoveComponent::List;
    const size_t n = list.Slots();
    size_t k = frameCursor;
    if (n == 0) return;
    if (list.At(0) == self) k = 0;
    const size_t last = std::min(n, k + kResync);
    while (k < last && list.At(k) != self) ++k;
    if (k >= last) return;  // not found (or the list shrank below the cursor)
    frameCursor = k + 1;
    if (k + kLineAhead < n)
        if (const MoveComponent* ahead = list.At(k + kLineAhead)) __builtin_prefetch(&ahead->AnimatorComponent);
    if (k + kSlotAhead < n)
        if (const MoveComponent* ahead = list.At(k + kSlotAhead)) ahead->AnimatorComponent.Prefetch();
    if (k + kSpeedAhead < n)
        if (const MoveComponent* ahead = list.At(k + kSpeedAhead))
            if (const engine::Animator* a = ahead->AnimatorComponent.Get()) __builtin_prefetch(&a->speed, 1);
}

}  // namespace

void MoveComponent::OnFrame() {
    PrefetchLaterVisits(this);
    if (engine::Animator* a = AnimatorComponent.Get()) a->speed = animatorSpeed;
}

void MoveComponent::DebuffNpc() {
    if (GetComponent<PlayerComponent>() || noDebuff) return;
    MoveSpeed *= speedDebuff;
    if (engine::Animator* a = AnimatorComponent.Get()) a->speed *= 0.65f;
}

}  // namespace Ostrel
