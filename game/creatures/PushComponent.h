#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Collider;
class Node;
}  // namespace engine

namespace Ostrel {

class MoveComponent;
class DemolishComponent;

// A trigger volume two levels below a creature root. While another volume
// stays inside it the creature slides horizontally away from that volume at
// its own travel speed; a first touch goes to the creature's demolisher, if
// it has one.
class PushComponent : public BodyComponent {
public:
    void OnStart() override { Link(); }
    void OnContactEnter(engine::Collider& other) override;
    void OnContactStay(engine::Collider& other) override;

    // One push step away from a node at `from`: the root moves by the
    // horizontal part of the unit direction from `from` to the root, times
    // MoveSpeed x the physics step. Nothing when the two places coincide.
    void PushAwayFrom(const glm::vec3& from);

private:
    void Link();

    engine::Ref<engine::Node> parentTransform;
    engine::Ref<MoveComponent> moveComponent;
    engine::Ref<DemolishComponent> demolishComponent;
    bool linked = false;
};

}  // namespace Ostrel
