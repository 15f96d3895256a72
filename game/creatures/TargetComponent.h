#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// A food node that can be aimed and thrown at, with the point to aim at.
// Aiming (the aiming component and its target lists) builds on this.
class TargetComponent : public BodyComponent {
public:
    engine::Ref<engine::Node> targetPoint;

    void Fields(engine::FieldVisitor& v) { v.Field("targetPoint", targetPoint); }
    engine::Node* GetTargetPoint() const { return targetPoint.Get(); }
};

}  // namespace Ostrel
