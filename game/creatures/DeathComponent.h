#pragma once
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class BrainComponent;
class PlayerComponent;

// A creature's death, on its root: it switches the creature off once, plays
// "Death", ends the run when it is the player's, and scatters the pieces
// under "Food/Loot" as new food around the spot.
class DeathComponent : public BodyComponent {
public:
    engine::Ref<engine::Animator> animator;
    bool hasLoot = false;
    // Clip name; its length is how long the body stays before it goes.
    std::string deathAnimation;
    int lootAmount = 0;
    bool isDead = false;
    std::vector<engine::Ref<engine::Node>> lootList;
    engine::Ref<engine::Node> lootHolder;
    engine::Ref<engine::Node> foodTransform;

    void Fields(engine::FieldVisitor& v);

    void OnStart() override;
    // Runs once, however many paths reach it.
    void Die();
    bool HasAnimator() const { return bool(animator); }
    // For scene-bound events.
    void ButtonTrigger() { Die(); }

private:
    engine::Routine DropLoot();

    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
};

}  // namespace Ostrel
