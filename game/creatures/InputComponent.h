#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class MoveComponent;

// Steers the player's creature from the joystick: while enabled it writes
// every broadcast input into the creature's movement request. Added to the
// player's root when it is spawned.
class InputComponent : public BodyComponent {
public:
    void OnEnable() override;
    void OnDisable() override { listener.Reset(); }
    void OnStart() override;
    void UpdateMoveComponent(float hMove, float vMove);

private:
    engine::Ref<MoveComponent> moveComponent;
    engine::Subscription listener;
};

}  // namespace Ostrel
