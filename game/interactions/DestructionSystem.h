#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/creatures/DemolitionPool.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Demolishable;
class Node;
class Rigidbody;
}  // namespace engine

namespace Ostrel {

// Smashes scenery for the demolishers. When gameplay starts it prepares one
// breakable body per mesh of the stage's DestructablesArray (fractured and
// reset once, so breaking costs nothing later) under the scene object
// "Destructables". A smash moves that body onto the touched prop, breaks it
// at the end of the frame, flings the fragments away from the demolisher and
// destroys the intact prop. Demolitions are spaced game-wide by
// cooldownTime x 1.05. Reached through `i`, published on creation.
class DestructionSystem : public DemolitionPool, public IIniting {
public:
    static inline engine::Ref<DestructionSystem> i;
    static constexpr float kCooldownFactor = 1.05f;
    static constexpr const char* kPoolRoot = "Destructables";
    // A prop broke into fragments (raised with the prop, just before it goes).
    static inline engine::Event<engine::Node*> OnPropBroken;

    float force = 10.0f;
    float cooldownTime = 0.5f;
    std::map<std::string, engine::Ref<engine::Node>> Pool;  // mesh name -> prepared body
    double nextDestruction = 0.0;

    void Fields(engine::FieldVisitor& v) override;
    void OnCreate() override;
    // Fills the pool from the player's current stage.
    void OnInit() override;
    // Ignored during the cooldown and for a prop without a mesh; a mesh that
    // has no pooled body starts the cooldown all the same.
    void UseFromPool(engine::Node* target, engine::Node* attacker) override;

private:
    engine::Routine DemolishWait(engine::Ref<engine::Demolishable> body, engine::Ref<engine::Node> destroyObject,
                                 engine::Ref<engine::Node> attacker);
    engine::Node* PoolRoot();

    std::vector<engine::Rigidbody*> fragments;  // reused by every demolition
};

}  // namespace Ostrel
