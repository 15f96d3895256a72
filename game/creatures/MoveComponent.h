#pragma once
#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/ComponentList.h"

namespace Ostrel {

// A creature's pending movement request and how it moves. Deciders write a
// direction; the movement system applies it once and clears it.
//
// Laid out for the walks that visit every creature each frame (the movement
// step and the playback speed): on a line boundary, with all they read in the
// component's first two lines: the base (the node), the speeds, then the
// animator's handle, the request, the "Run" id and the playback speed
// together in the second. The set-up values come last.
class alignas(64) MoveComponent : public BodyComponent {
public:
    // Every enabled move component, in the order they were enabled.
    static inline ComponentList<MoveComponent> List;

    float MoveSpeed = 1.0f;      // units per second
    float RotationSpeed = 1.0f;  // radians per second
    engine::Ref<engine::Animator> AnimatorComponent;
    float VerticalMovement = 0.0f;    // along world z
    float HorizontalMovement = 0.0f;  // along world x
    float animatorSpeed = 1.0f;
    bool isMoving = false;
    engine::KeptParameter run{"Run"};  // the animator's "Run", set every movement step
    bool noDebuff = false;
    float speedDebuff = 0.35f;

    void Fields(engine::FieldVisitor& v);

    void OnEnable() override { List.Add(this); }
    void OnDisable() override { List.Remove(this); }
    void OnStart() override;
    // Playback speed = animatorSpeed, every frame.
    void OnFrame() override;

    bool IsMoving() const { return isMoving; }
    void SetMoving(bool movingBool) { isMoving = movingBool; }

private:
    // Computer creatures go slower: speed x speedDebuff, playback x 0.65, once.
    void DebuffNpc();
};

}  // namespace Ostrel
