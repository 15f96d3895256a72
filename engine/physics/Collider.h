#pragma once
#include <cstdint>
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"

namespace engine {

class PhysicsWorld;

enum class ColliderShape { Box, Sphere, Capsule, FlatBox };

// World-space size of a collider's shape after its node's scale is applied.
// `halfExtents` holds the box half sizes, or (radius, half height, 0) for a
// capsule, or (radius, 0, 0) for a sphere. `axis` is the capsule's long axis.
struct ColliderSize {
    ColliderShape shape = ColliderShape::Box;
    glm::vec3 halfExtents{0.5f};
    int axis = 1;
    bool operator==(const ColliderSize&) const = default;
};

// A collision volume on a node. Its shape follows the node's world position,
// rotation and scale; `center` is an offset in the node's local space.
//
// A collider is in the physics world while it is enabled on an active node;
// it joins the world that is current (PhysicsWorld::Current) when it becomes
// enabled. Its layer is the node's layer (0..31).
//
// Contacts: when two colliders whose layers meet overlap and at least one of
// them is a trigger, OnContactEnter / OnContactStay / OnContactExit are given
// to the enabled components of both nodes after each world step (see
// PhysicsWorld). A collider that leaves the world while overlapping (disabled,
// its node deactivated, or destroyed) ends its contacts at once: the exit is
// delivered right then to both sides, the leaving collider still alive.
//
// Colliders under one contact group root (Node::SetContactGroup) never
// meet each other, whatever their layers; colliders of one node never do.
//
// Fields may be changed at any time; the world picks them up at the start of
// the next step.
class Collider : public Component {
public:
    // The world's step reads a collider from here on, up to its shape's size
    // fields: what it reads stays after `isTrigger` (see the shape classes'
    // WorldSize, called directly on them, which are final).
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // Content fields ("isTrigger", "center"; each shape adds its size).
    void Fields(FieldVisitor& v) {
        v.Field("isTrigger", isTrigger);
        v.Field("center", center);
    }

    ColliderShape Shape() const { return shape; }
    // The shape's size in world units under the given world scale.
    virtual ColliderSize WorldSize(const glm::vec3& lossyScale) const = 0;

    // In a physics world now.
    bool InWorld() const { return world != nullptr; }
    PhysicsWorld* World() const { return world; }
    // Stable, increasing with creation order; contact order follows it.
    uint64_t Id() const { return id; }
    int Layer() const;
    // The contact group root it was last filed under (its node when in none).
    const Node* ContactGroup() const { return group; }

    void OnEnable() override;
    void OnDisable() override;
    ~Collider() override;

protected:
    explicit Collider(ColliderShape kind);

private:
    friend class PhysicsWorld;
    friend class ContactTracker;
    ColliderShape shape;
    uint64_t id;
    PhysicsWorld* world = nullptr;
    int slot = -1;           // index of this collider's entry in its world
    const Node* group = nullptr;  // contact group root while in a world
    static inline uint64_t nextId = 1;
};

}  // namespace engine
