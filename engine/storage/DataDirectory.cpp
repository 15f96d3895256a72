#include "engine/storage/DataDirectory.h"

#include <cstdlib>

namespace engine {

std::string ResolveDataDirectory(const std::string& flag) {
    if (!flag.empty()) return flag;
    const char* xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/ostrel";  // relative values are ignored, as the XDG rules say
    const char* home = std::getenv("HOME");
    if (home && home[0]) return std::string(home) + "/.local/share/ostrel";
    return ".ostrel";
}

}  // namespace engine
