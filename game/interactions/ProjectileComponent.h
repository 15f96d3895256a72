#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/ComponentList.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace Ostrel {

// A thrown object, on the root of its template: flies straight along its own
// up axis (ProjectileSystem moves it), sticks in the first thing it touches
// that is not its thrower, damages it when it listens for damage, and goes
// `lifetime` seconds later. One that touches nothing goes after
// `maxFlightTime`, so a long run keeps a bounded number of them.
class ProjectileComponent : public BodyComponent {
public:
    // Every enabled projectile still flying, in the order they were enabled.
    static inline ComponentList<ProjectileComponent> List;
    // Every projectile made and not yet gone, flying or stuck, switched off
    // or not: ProjectileSystem destroys each when its time is up.
    static inline std::vector<engine::Ref<ProjectileComponent>> Live;
    // A thrower let this projectile go (its owner and aim are set).
    static inline engine::Event<ProjectileComponent*> OnThrown;
    // This projectile stuck in the node it touched.
    static inline engine::Event<ProjectileComponent*, engine::Node*> OnStuck;

    int damage = 1;
    float speed = 10.0f;
    float lifetime = 3.0f;
    float maxFlightTime = 5.0f;
    // Its own collider, taken at creation: the first contact can come before
    // the first frame.
    engine::Ref<engine::Collider> colliderBody;
    // The thrower's creature root: a projectile never sticks in its thrower.
    engine::Ref<engine::Node> owner;
    bool stuck = false;
    // Game time at which ProjectileSystem destroys it (flight or stuck).
    double destroyAt = 0.0;

    void Fields(engine::FieldVisitor& v);

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnContactEnter(engine::Collider& other) override;

    void ProjectileStuck(engine::Node* other);
    float GetSpeed() const { return speed; }
    // Whether `node` is the thrower or a part of it.
    bool IsOwnersPart(const engine::Node* node) const;
};

}  // namespace Ostrel
