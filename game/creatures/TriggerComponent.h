#pragma once
#include "engine/core/Event.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Collider;
}

namespace Ostrel {

// Base of the contact volumes under a creature's food node (mouth, attack,
// catch). A trigger never acts on a contact itself: it announces it, and the
// trigger system (with the triggers, in interactions) hands it back to
// TriggerFunction only during gameplay. It sits with the creature's parts
// because the creature's attack volume (CreatureAttack) is one.
class TriggerComponent : public BodyComponent {
public:
    // (the reporting trigger, the other collider).
    static inline engine::Event<TriggerComponent*, engine::Collider&> OnEnteredTrigger;

    // A lasting overlap is not reported again before this game time.
    double nextTrigger = 0.0;

    // Handles one accepted contact; the base does nothing.
    virtual void TriggerFunction(engine::Collider& victimCollider);

    // Entry: reported at once.
    void OnContactEnter(engine::Collider& other) override;
    // Stay: at most once a second per trigger (not per collider); the clock
    // moves even when nobody listens.
    void OnContactStay(engine::Collider& other) override;
};

}  // namespace Ostrel
