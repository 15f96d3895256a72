#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// On a food node: the components a swallow removes from the victim.
class DisablerComponent : public BodyComponent {
public:
    std::vector<engine::Ref<engine::Component>> components;

    void Fields(engine::FieldVisitor& v) { v.Field("components", components); }
    // Destroys each listed component still there, in order (at the end of the frame).
    void DestroyComponents();
};

}  // namespace Ostrel
