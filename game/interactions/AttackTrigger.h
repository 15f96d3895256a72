#pragma once
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class UnitComponent;
class BrainComponent;
class PlayerComponent;
class EvolutionComponent;

// The creature's attack volume, two levels below the root. For now it holds
// only its links to the creature's parts; the attack itself builds on it.
class AttackTrigger : public BodyComponent {
public:
    void OnCreate() override { RefreshLinks(); }
    // Links again: the food node is the parent; the parts are on its parent.
    void RefreshLinks();

    engine::Ref<engine::Node> foodTransform;
    engine::Ref<UnitComponent> unitComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
};

}  // namespace Ostrel
