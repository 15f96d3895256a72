/*
 * Copies each broadcast joystick input into the move component beside it. The subscription starts
 * on enable but the link is found in OnStart(), so input arriving before that is dropped.
 */
#include "game/creatures/InputComponent.h"

#include "game/creatures/InputSystem.h"
#include "game/creatures/MoveComponent.h"

namespace Ostrel {

void InputComponent::OnEnable() {
    listener = InputSystem::OnInputReceived.Subscribe([this](float h, float v) { UpdateMoveComponent(h, v); });
}

void InputComponent::OnStart() { moveComponent = GetComponent<MoveComponent>(); }

void InputComponent::UpdateMoveComponent(float hMove, float vMove) {
    MoveComponent* move = moveComponent.Get();
    if (!move) return;
    move->VerticalMovement = vMove;
    move->HorizontalMovement = hMove;
}

}  // namespace Ostrel
