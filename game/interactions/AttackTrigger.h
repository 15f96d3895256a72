#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/CreatureAttack.h"

namespace Ostrel {

class UnitComponent;
class BrainComponent;
class PlayerComponent;
class EvolutionComponent;

// The creature's attack volume, two levels below the root. For now it holds
// only its links to the creature's parts; the attack itself builds on it.
class AttackTrigger : public CreatureAttack {
public:
    // A creature with a unit (a teammate) killed a victim that had health.
    static inline engine::Event<UnitComponent*> OnEnemyKilled;

    void OnCreate() override { RefreshLinks(); }
    void RefreshLinks() override;

    engine::Ref<engine::Node> foodTransform;
    engine::Ref<UnitComponent> unitComponent;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
};

}  // namespace Ostrel
