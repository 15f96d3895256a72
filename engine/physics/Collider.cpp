#include "engine/physics/Collider.h"

#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"

namespace engine {

Collider::Collider(ColliderShape kind) : shape(kind), id(nextId++) {}

Collider::~Collider() {
    // Normally gone from the world at OnDisable; this covers tear-down paths.
    if (world) world->Remove(*this, false);
}

int Collider::Layer() const { return GetNode() ? GetNode()->Layer() : 0; }

void Collider::OnEnable() {
    if (!world)
        if (PhysicsWorld* w = PhysicsWorld::Current()) w->Add(*this);
}

void Collider::OnDisable() {
    if (world) world->Remove(*this, true);
}

}  // namespace engine
