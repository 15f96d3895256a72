#pragma once
#include <string_view>

#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class AttackTrigger;

// On the animated model ("Food/Model") of a creature that bites with an
// animation: the clip's hit frame ("AttackComplete") carries out the attack
// of the creature's attack trigger, in any game state.
class AttackTriggerComponent : public BodyComponent {
public:
    engine::Ref<AttackTrigger> attackTrigger;

    void OnCreate() override { Link(); }
    void OnAnimationEvent(std::string_view name) override;
    void AttackComplete();

private:
    // The first attack trigger under the food node, the food node included.
    void Link();
};

}  // namespace Ostrel
