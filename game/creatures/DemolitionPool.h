#pragma once
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"

namespace engine {
class Node;
}

namespace Ostrel {

// Where a demolisher hands its smashes. The destruction system (with the
// other interactions) derives from this and publishes itself on creation,
// so the creatures' demolishers reach it without knowing it.
class DemolitionPool : public GameSystem {
public:
    // Starts the demolition of `target` by the creature root `attacker`
    // (refused while the game-wide cooldown runs).
    virtual void UseFromPool(engine::Node* target, engine::Node* attacker) = 0;

    // The published pool, or null when the scene has none.
    static DemolitionPool* Published() { return published.Get(); }

protected:
    static void Publish(DemolitionPool* pool) { published = pool; }

private:
    static inline engine::Ref<DemolitionPool> published;
};

}  // namespace Ostrel
