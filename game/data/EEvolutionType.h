#pragma once
#include <span>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// A creature form's diet.
enum class EEvolutionType : int {
    Omnivore = 0,
    Herbivorous = 1,
    Carnivorous = 2,
};

inline std::span<const engine::EnumEntry> EnumEntries(EEvolutionType) {
    static constexpr engine::EnumEntry entries[] = {{"Omnivore", 0}, {"Herbivorous", 1}, {"Carnivorous", 2}};
    return entries;
}

}  // namespace Ostrel
