#pragma once
#include "engine/core/Event.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Node;
}  // namespace engine

namespace Ostrel {

// Switches off what leaves the object caller, and destroys it as well when
// isDestroying is set (without that, everything left behind stays in the
// scene, switched off, for the whole run). Listens from its OnInit until it
// goes away.
class UnloadingSystem : public GameSystem, public IIniting {
public:
    bool isDestroying = false;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;

    // Nothing happens to a node without an UnloadComponent.
    void UnloadObject(engine::Node* targetTransform, engine::Node* callerTransform);

private:
    engine::Subscription listener;
};

}  // namespace Ostrel
