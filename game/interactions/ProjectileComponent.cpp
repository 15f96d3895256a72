/*
 * Carries a projectile from flying to stuck and keeps the two class-wide lists in step with that.
 * Creation enters it in Live with a flight deadline, and enabling enters it in List until it
 * sticks or is disabled. The first contact outside its thrower attaches it, deals the damage and
 * sets a new deadline.
 */
#include "game/interactions/ProjectileComponent.h"

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/creatures/DamageListener.h"
#include "game/creatures/HealthComponent.h"

namespace Ostrel {

void ProjectileComponent::Fields(engine::FieldVisitor& v) {
    v.Field("damage", damage);
    v.Field("speed", speed);
    v.Field("lifetime", lifetime);
    v.Field("maxFlightTime", maxFlightTime);
}

void ProjectileComponent::OnCreate() {
    colliderBody = GetNode()->GetComponent<engine::Collider>();
    destroyAt = engine::Time::GameTime() + double(maxFlightTime);
    Live.emplace_back(this);
}

void ProjectileComponent::OnEnable() {
    // A stuck projectile switched on again stays where it is.
    if (!stuck) List.Add(this);
}

void ProjectileComponent::OnDisable() { List.Remove(this); }

bool ProjectileComponent::IsOwnersPart(const engine::Node* node) const {
    const engine::Node* thrower = owner.Get();
    // Without a living owner nothing counts as the thrower's part, so any node can be stuck in.
    return thrower && node && (node == thrower || node->IsChildOf(thrower));
}

void ProjectileComponent::OnContactEnter(engine::Collider& other) {
    if (stuck || IsOwnersPart(other.GetNode())) return;
    ProjectileStuck(other.GetNode());
}

void ProjectileComponent::ProjectileStuck(engine::Node* other) {
    if (stuck || !other) return;
    // Set ahead of the damage and the event, so a repeated call stops at the guard and damage is
    // dealt once.
    stuck = true;
    List.Remove(this);
    GetNode()->SetParent(other, true);
    if (engine::Collider* collider = colliderBody.Get()) collider->SetEnabled(false);
    if (auto* listener = other->GetComponent<DamageListener>())
        if (HealthComponent* health = listener->GetHealth()) health->TakeDamage(damage, nullptr, true, owner.Get());
    // Replaces the flight deadline. With the defaults, a projectile made at 10 s that hits at 14 s
    // goes at 17 s, not 15 s.
    destroyAt = engine::Time::GameTime() + double(lifetime);
    OnStuck.Raise(this, other);
}

}  // namespace Ostrel
