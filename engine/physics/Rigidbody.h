#pragma once
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"

namespace engine {

class Collider;

enum class ForceMode {
    Force,           // newtons, spread over the next step
    Acceleration,    // metres per second squared, mass ignored
    Impulse,         // newton seconds, applied at once
    VelocityChange,  // metres per second, applied at once, mass ignored
};

// Simulates its node: gravity, forces and collisions move the node, and the
// result is written back to the node after each world step. The body's shape
// is one collider of its node: the first solid one in the world when the body
// is enabled after its colliders, else the first collider to join the world.
// The node's other colliders follow the node. Without a collider in the world
// the body waits, keeping its velocity and pushes.
//
// A kinematic body (or one that is disabled) does not simulate: code moves
// the node and the world follows it. Moving a simulated node from code
// teleports the body and keeps its velocity.
class Rigidbody : public Component {
public:
    float mass = 1.0f;
    bool useGravity = true;
    bool isKinematic = false;
    float drag = 0.0f;         // linear damping per second, 0..1
    float angularDrag = 0.05f;  // angular damping per second, 0..1

    void Fields(FieldVisitor& v) {
        v.Field("mass", mass);
        v.Field("useGravity", useGravity);
        v.Field("isKinematic", isKinematic);
        v.Field("drag", drag);
        v.Field("angularDrag", angularDrag);
    }

    glm::vec3 Velocity() const { return velocity; }
    void SetVelocity(const glm::vec3& v);
    glm::vec3 AngularVelocity() const { return angularVelocity; }  // radians per second
    void SetAngularVelocity(const glm::vec3& w);
    // Pushes through the centre of mass; pushes add up until the next step.
    void AddForce(const glm::vec3& amount, ForceMode mode = ForceMode::Force);

    // The collider that carries the body, if any.
    Collider* BodyCollider() const { return bodyCollider; }
    // Simulated by the world now (not kinematic, with a collider in a world).
    bool Simulated() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    glm::vec3 velocity{0.0f};
    glm::vec3 angularVelocity{0.0f};
    glm::vec3 force{0.0f};    // newtons for the next step
    glm::vec3 impulse{0.0f};  // newton seconds for the next step
    bool velocitySet = false;
    Collider* bodyCollider = nullptr;
};

}  // namespace engine
