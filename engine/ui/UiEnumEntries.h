#pragma once
#include <span>

#include "engine/assets/Reflection.h"
#include "engine/draw2d/UiDrawList.h"

namespace engine {

// The UI's enumerations by name, as content writes them ("fill": "Radial").
inline std::span<const EnumEntry> EnumEntries(UiFill) {
    static constexpr EnumEntry entries[] = {{"None", 0}, {"Horizontal", 1}, {"Vertical", 2}, {"Radial", 3}};
    return entries;
}
inline std::span<const EnumEntry> EnumEntries(UiAlign) {
    static constexpr EnumEntry entries[] = {{"Start", 0}, {"Center", 1}, {"End", 2}};
    return entries;
}

}  // namespace engine
