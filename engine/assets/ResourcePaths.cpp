/*
 * Keeps one process-wide list of prefix and folder pairs and derives content ids from it. Prefixes
 * are tried in the order they were mapped and the first fit wins, so mappings must precede the
 * lookups that rely on them.
 */
#include "engine/assets/ResourcePaths.h"

#include <cctype>
#include <utility>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

struct Mapping {
    std::string prefix;
    std::string folder;
};

std::vector<Mapping>& Mappings() {
    static std::vector<Mapping> mappings;
    return mappings;
}

}  // namespace

void MapResourcePath(std::string_view prefix, std::string_view folder) {
    for (const Mapping& m : Mappings()) {
        if (m.prefix != prefix) continue;
        if (m.folder != folder)
            Log::Error(Format("Resource path '{0}' already maps to folder '{1}'; it cannot also map to '{2}'", prefix,
                              m.folder, folder));
        return;
    }
    Mappings().push_back({std::string(prefix), std::string(folder)});
}

std::string ResourceId(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    for (const Mapping& m : Mappings()) {
        if (path.substr(0, m.prefix.size()) != m.prefix) continue;
        std::string_view rest = path.substr(m.prefix.size());
        // Requires the prefix to end at a slash or at the end of the path: with "Prefabs" mapped,
        // "PrefabsOld/A" is skipped here, while "Prefabs/A" leaves "/A" and gains "/a".
        if (!rest.empty() && rest[0] != '/') continue;
        std::string id(m.folder);
        for (char c : rest) id += char(std::tolower(static_cast<unsigned char>(c)));
        return id;
    }
    return std::string(path);
}

}  // namespace engine
