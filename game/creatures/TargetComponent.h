#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// A food node that can be aimed and thrown at, with the point to aim at.
class TargetComponent : public BodyComponent {
public:
    engine::Ref<engine::Node> targetPoint;

    void Fields(engine::FieldVisitor& v) { v.Field("targetPoint", targetPoint); }
    engine::Node* GetTargetPoint() const { return targetPoint.Get(); }
    // Withdraws the point from every aiming in the scene and switches off the
    // node's own collider, so it can no longer be seen or touched.
    void OnDisable() override;
};

}  // namespace Ostrel
