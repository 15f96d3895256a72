#pragma once
#include "engine/core/ListenerList.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace engine {
class Collider;
}

namespace Ostrel {

class TriggerComponent;

// The one listener of trigger contacts: hands each to its trigger only while
// the game is in Gameplay; contacts in any other state are dropped, not kept.
// The subscription lives with the system, so a reloaded scene has exactly one.
class TriggerSystem : public GameSystem, public IIniting {
public:
    void OnInit() override;
    static void OnFunctionTriggered(TriggerComponent* attackerTrigger, engine::Collider& victimCollider);

private:
    engine::Subscription entered;
};

}  // namespace Ostrel
