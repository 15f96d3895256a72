#pragma once
#include "engine/scene/Component.h"

namespace Ostrel {

// Marks the root of the callers object, the volumes the player's creature
// carries through the world to stream it in (game/world/CallerComponents.h). The player
// loader finds it by this; a dying player leaves it behind where it died.
class CallersComponent : public engine::Component {};

}  // namespace Ostrel
