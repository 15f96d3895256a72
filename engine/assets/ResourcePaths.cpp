#include "engine/assets/ResourcePaths.h"

#include <cctype>

namespace engine {
namespace {
struct Mapping {
    std::string_view resource;
    std::string_view folder;
};
constexpr Mapping kMappings[] = {
    {"Stages", "stages"},
    {"Pooling", "pools"},
    {"Prefabs", "templates"},
};
}  // namespace

std::string ResourceId(std::string_view path) {
    while (!path.empty() && path.back() == '/') path.remove_suffix(1);
    for (const Mapping& m : kMappings) {
        if (path.substr(0, m.resource.size()) != m.resource) continue;
        std::string_view rest = path.substr(m.resource.size());
        if (!rest.empty() && rest[0] != '/') continue;
        std::string id(m.folder);
        for (char c : rest) id += char(std::tolower(static_cast<unsigned char>(c)));
        return id;
    }
    return std::string(path);
}

}  // namespace engine
