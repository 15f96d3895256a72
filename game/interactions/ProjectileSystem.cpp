/*
 * Advances the flying projectiles by speed times frame time, then sweeps Live for those that are
 * gone or out of time.
 */
#include "game/interactions/ProjectileSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/interactions/ProjectileComponent.h"

namespace Ostrel {

void ProjectileSystem::OnUpdate() {
    float dt = engine::Time::DeltaTime();
    ProjectileComponent::List.ForEach([dt](ProjectileComponent& p) {
        engine::Node* node = p.GetNode();
        node->SetPosition(node->Position() + node->Up() * (p.GetSpeed() * dt));
    });
    double now = engine::Time::GameTime();
    // The predicate destroys as well as prunes. Entries already being destroyed are dropped
    // without a second Destroy, and a projectile whose deadline equals the current time goes too.
    std::erase_if(ProjectileComponent::Live, [now](const engine::Ref<ProjectileComponent>& ref) {
        ProjectileComponent* p = ref.Get();
        if (!p || p->IsDestroying() || p->GetNode()->IsDestroying()) return true;
        if (now < p->destroyAt) return false;
        p->GetScene().Destroy(p->GetNode());
        return true;
    });
}

}  // namespace Ostrel
