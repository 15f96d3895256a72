/*
 * Looks names up in the enum's reflected entries; ToString marks an unlisted value with an empty
 * view, which the stream operator turns into the number.
 */
#include "game/framework/EGamestate.h"

namespace Ostrel {

std::string_view ToString(EGamestate state) {
    const char* name = engine::EnumName(EnumEntries(state), int(state));
    return name ? std::string_view(name) : std::string_view();
}

std::ostream& operator<<(std::ostream& out, EGamestate state) {
    std::string_view name = ToString(state);
    if (name.empty()) return out << int32_t(state);
    return out << name;
}

}  // namespace Ostrel
