/*
 * Stores the velocity and pushes that code gives a body until the physics world takes them up, and
 * asks the world to bind or release the body as the component is enabled or disabled.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

void Rigidbody::SetVelocity(const glm::vec3& v) {
    velocity = v;
    velocitySet = true;
}

void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
    angularVelocity = w;
    velocitySet = true;
}

void Rigidbody::AddForce(const glm::vec3& amount, ForceMode mode) {
    // The floor keeps a zero or negative mass from cancelling or reversing the pushes scaled by it
    // below.
    float m = mass > 1e-4f ? mass : 1e-4f;
    switch (mode) {
        case ForceMode::Force: force += amount; break;
        case ForceMode::Acceleration: force += amount * m; break;
        case ForceMode::Impulse: impulse += amount; break;
        case ForceMode::VelocityChange: impulse += amount * m; break;
    }
}

bool Rigidbody::Simulated() const { return !isKinematic && bodyCollider && bodyCollider->InWorld(); }

void Rigidbody::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RebindBody(*this, true);
}

void Rigidbody::OnDisable() {
    // The world is reached through the collider, so the pointer is cleared only afterwards.
    if (bodyCollider && bodyCollider->World()) bodyCollider->World()->RebindBody(*this, false);
    bodyCollider = nullptr;
}

}  // namespace engine
