#pragma once
#include "game/creatures/TriggerComponent.h"

namespace Ostrel {

// The creature's attack volume as the creature's own parts see it: an idle
// teammate switches its node off, and the level set-up has it link again
// once the evolution component exists. The attack itself lives with the
// other contact triggers (AttackTrigger), which derives from this.
class CreatureAttack : public TriggerComponent {
public:
    // Links again to the creature's parts: the food node is the parent, the
    // parts are on its parent.
    virtual void RefreshLinks() = 0;
};

}  // namespace Ostrel
