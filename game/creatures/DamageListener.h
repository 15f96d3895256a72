#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/HealthComponent.h"

namespace Ostrel {

// Marks an object projectiles can damage, and names the health that takes it.
class DamageListener : public BodyComponent {
public:
    engine::Ref<HealthComponent> healthComponent;

    void Fields(engine::FieldVisitor& v) { v.Field("healthComponent", healthComponent); }
    HealthComponent* GetHealth() const { return healthComponent.Get(); }
};

}  // namespace Ostrel
