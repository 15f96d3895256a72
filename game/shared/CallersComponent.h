#pragma once
#include "engine/scene/Component.h"

namespace Ostrel {

// The spawn callers the player's creature carries through the world; the
// chunk and spawn-point streaming builds on it. A dying player leaves them
// behind in the world.
class CallersComponent : public engine::Component {};

}  // namespace Ostrel
