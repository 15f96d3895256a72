#pragma once
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// The keys of the game's states and of their screens. Logs print a value by
// its name. There is no value 0 and no 105.
enum class EGamestate : int32_t {
    Loading = 1,
    Waiting = 2,
    Gameplay = 3,
    Defeated = 10,
    Completed = 11,
    ResultsTree = 12,
    MapCutscene = 13,
    FrameRate = 100,
    Progress = 101,
    Shared = 102,
    HealthBars = 103,
    Settings = 104,
    Menu = 106,
};

// The name of a value; a value outside the list prints as its number.
std::string_view ToString(EGamestate state);
std::ostream& operator<<(std::ostream& out, EGamestate state);
// Content writes a state by its name.
std::span<const engine::EnumEntry> EnumEntries(EGamestate);

}  // namespace Ostrel
