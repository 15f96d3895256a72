#pragma once
#include "game/creatures/BodyComponent.h"

namespace engine {
class Node;
}

namespace Ostrel {

// What a creature's aiming asks of its throwing part: attack a target, at
// the thrower's own pace. The throwing itself lives with the projectiles
// (interactions), which derive from this.
class CreatureThrower : public BodyComponent {
public:
    virtual void Attack(engine::Node* target) = 0;
};

}  // namespace Ostrel
