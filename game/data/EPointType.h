#pragma once
#include <span>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// What a spawn point of a chunk spawns.
enum class EPointType : int {
    Food = 0,
    Npcs = 1,
};

inline std::span<const engine::EnumEntry> EnumEntries(EPointType) {
    static constexpr engine::EnumEntry entries[] = {{"Food", 0}, {"Npcs", 1}};
    return entries;
}

}  // namespace Ostrel
