#pragma once
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// Marks the player's creature root: a creature is the player's exactly when
// its root carries one. It moves the creature to the player layer and every
// few seconds removes demolisher creatures left far behind.
class PlayerComponent : public BodyComponent {
public:
    static constexpr int kPlayerLayer = 18;

    float cleanupCooldown = 4.0f;
    float cleanupDistance = 64.0f;
    double nextCleanup = 0.0;

    void OnStart() override;
    void OnFrame() override;
};

}  // namespace Ostrel
