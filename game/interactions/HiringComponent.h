#pragma once
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Collider;
class FieldVisitor;
class Node;
}  // namespace engine

namespace Ostrel {

class UnitComponent;

// The player's recruiting volume, under the player's creature root, and the
// formation points its teammates follow (the i-th member the i-th point).
class HiringComponent : public BodyComponent {
public:
    // A unit's root collider touched the player's hiring volume.
    static inline engine::Event<UnitComponent*> OnHiringEntered;

    std::vector<engine::Ref<engine::Node>> teammatePoints;

    void Fields(engine::FieldVisitor& v);

    const std::vector<engine::Ref<engine::Node>>& GetPoints() const { return teammatePoints; }
    // Raises OnHiringEntered for a collider whose node carries a unit, in any
    // state. Only the player's own volume recruits: a copy of a player form
    // spawned as a computer creature carries one too and stays silent, and
    // the player's own unit is never announced.
    void OnContactEnter(engine::Collider& other) override;
};

}  // namespace Ostrel
