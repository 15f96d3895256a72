#pragma once
#include "engine/core/ListenerList.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Collider;
}

namespace Ostrel {

class TriggerComponent;
class CatchTrigger;

// The one listener of trigger contacts: hands each to its trigger only while
// the game is in Gameplay; contacts in any other state are dropped, not kept.
// Catch triggers' lasting overlaps come every physics step and pass the same
// gate. The subscriptions live with the system, so a reloaded scene has
// exactly one of each.
class TriggerSystem : public GameSystem, public IIniting {
public:
    void OnInit() override;
    static void OnFunctionTriggered(TriggerComponent* attackerTrigger, engine::Collider& victimCollider);
    static void OnFunctionStaying(CatchTrigger* catchTrigger, engine::Collider& victimCollider);

private:
    engine::Subscription entered;
    engine::Subscription staying;
};

}  // namespace Ostrel
