#pragma once
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class MoveComponent;

// Once per frame, turns every pending movement request into a turn and a
// translation of the creature root, sets "Run", and clears the request.
class MovementSystem : public GameSystem, public IUpdating {
public:
    void OnUpdate() override;
    // One movement step of one creature; `playerSpeed` scales roots tagged "Player".
    static void Move(MoveComponent& move, float deltaTime, float playerSpeed);
};

}  // namespace Ostrel
