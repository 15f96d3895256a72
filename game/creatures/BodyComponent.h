#pragma once
#include "engine/scene/Component.h"

namespace Ostrel {

// Base of the game's per-object creature components, so a creature can hold
// a list of arbitrary parts (BrainComponent::bodyComponents) and switch them
// off together.
class BodyComponent : public engine::Component {};

}  // namespace Ostrel
