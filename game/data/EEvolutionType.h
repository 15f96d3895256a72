#pragma once
#include <span>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// A creature form's diet.
#define OSTREL_EVOLUTION_TYPES(X) X(Omnivore, 0) X(Herbivorous, 1) X(Carnivorous, 2)
ENGINE_REFLECTED_ENUM(EEvolutionType, int, OSTREL_EVOLUTION_TYPES)

}  // namespace Ostrel
