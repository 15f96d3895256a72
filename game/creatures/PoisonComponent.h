#pragma once
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// Marks food that kills whoever catches it.
class PoisonComponent : public BodyComponent {};

}  // namespace Ostrel
