/*
 * Puts the player's node on its layer, then sweeps distant demolishers on a timer; nextCleanup
 * starts at 0, so the first sweep comes without a cooldown.
 */
#include "game/creatures/PlayerComponent.h"

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/DemolisherRoster.h"

namespace Ostrel {

void PlayerComponent::OnStart() { GetNode()->SetLayer(kPlayerLayer); }

void PlayerComponent::OnFrame() {
    double now = engine::Time::GameTime();
    if (!(now > nextCleanup)) return;
    DemolisherRoster::DestroyFarFrom(GetScene(), GetNode()->Position(), cleanupDistance);
    nextCleanup = now + cleanupCooldown;
}

}  // namespace Ostrel
