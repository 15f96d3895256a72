#pragma once
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Collider;
}

namespace Ostrel {

class AimingComponent;
class BrainComponent;

// A creature's sight: the trigger volume around it. Whatever enters or
// leaves is announced; the vision system decides what the creature makes
// of it. The creature's own volumes never reach it (one contact group).
class VisionComponent : public BodyComponent {
public:
    static inline engine::Event<VisionComponent*, engine::Collider&> OnEnteredVision;
    static inline engine::Event<VisionComponent*, engine::Collider&> OnExitedVision;

    // The creature root whose brain sees through this volume.
    engine::Ref<engine::Node> Body;
    bool noCooldown = false;
    engine::Ref<AimingComponent> aiming;
    double nextVisionCheck = 0.0;

    void Fields(engine::FieldVisitor& v);

    void OnContactEnter(engine::Collider& other) override { OnEnteredVision.Raise(this, other); }
    void OnContactExit(engine::Collider& other) override { OnExitedVision.Raise(this, other); }

    // Pauses the sight for `amount` seconds, unless it never pauses.
    void Cooldown(float amount);
    bool IsOnCooldown() const;
    void AddToTargets(engine::Node* targetTransform);
    void RemoveFromTargets(engine::Node* targetTransform);

    // The first live brain on Body, or nullptr. Found once and kept: a brain
    // is only ever added after the others, so the one kept stays the first
    // while it lives and Body stays its node; otherwise Body is searched again.
    BrainComponent* SeerBrain();

private:
    engine::Ref<BrainComponent> seerBrain;
};

}  // namespace Ostrel
