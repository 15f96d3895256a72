#pragma once
#include <glm/glm.hpp>

#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class BrainComponent;

// The decisions of computer-controlled creatures: once per frame every
// enabled brain writes one movement request: flee the predator until it is
// beyond the escape distance, stand during a cooldown, run at the prey, or
// wander between random points. Brains are visited in the order they were
// enabled, so a seed replays the same wandering.
class BrainSystem : public GameSystem, public IUpdating {
public:
    static constexpr float kArrivalRadius = 0.5f;

    void OnUpdate() override;
    static void Decide(BrainComponent& brain, double now);
    // A request along (x, z) of `direction` while farther than the arrival
    // radius; standing still otherwise.
    static void ProcessMovement(BrainComponent& brain, float distance, const glm::vec3& direction);
};

}  // namespace Ostrel
