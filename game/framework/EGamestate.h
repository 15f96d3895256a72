#pragma once
#include <cstdint>
#include <ostream>
#include <span>
#include <string_view>

#include "engine/assets/Reflection.h"

namespace Ostrel {

// The keys of the game's states and of their screens, with the names content
// and logs use. There is no value 0 and no 105. Pause keys only a screen: the
// pause stops the clock inside Gameplay rather than leaving it.
#define OSTREL_GAMESTATES(X)                                                                              \
    X(Loading, 1) X(Waiting, 2) X(Gameplay, 3) X(Defeated, 10) X(Completed, 11) X(ResultsTree, 12)           \
    X(MapCutscene, 13) X(FrameRate, 100) X(Progress, 101) X(Shared, 102) X(HealthBars, 103) X(Settings, 104) \
    X(Menu, 106) X(Pause, 107)
ENGINE_REFLECTED_ENUM(EGamestate, int32_t, OSTREL_GAMESTATES)

// The name of a value; a value outside the list prints as its number.
std::string_view ToString(EGamestate state);
std::ostream& operator<<(std::ostream& out, EGamestate state);

}  // namespace Ostrel
