#pragma once
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// Flies every flying projectile straight along its own up axis, each frame
// of gameplay, and destroys every projectile whose time is up: stuck ones
// `lifetime` after they stuck, lost ones `maxFlightTime` after they were
// thrown. The timers live here, not on the projectiles, so a projectile
// stuck in a creature that was switched off still goes.
class ProjectileSystem : public GameSystem, public IUpdating {
public:
    void OnUpdate() override;
};

}  // namespace Ostrel
