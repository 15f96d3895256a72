#pragma once
#include <span>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// What a spawn point of a chunk spawns.
#define OSTREL_POINT_TYPES(X) X(Food, 0) X(Npcs, 1)
ENGINE_REFLECTED_ENUM(EPointType, int, OSTREL_POINT_TYPES)

}  // namespace Ostrel
