#pragma once
#include <string>
#include <string_view>

namespace engine {

// The game loads some content by resource path ("Stages", "Pooling",
// "Prefabs/UI/Healthbar"). The game maps each path prefix to a folder under
// the content root once, at start (the engine keeps no names of its own):
//
//     engine::MapResourcePath("Prefabs", "templates");
//
// ResourceId replaces a mapped prefix and lower-cases the rest of the path,
// so "Prefabs/UI/Healthbar" is the template content/templates/ui/healthbar.json.
// A prefix counts only up to a slash; a path with no mapped prefix is taken
// as an id as it stands.
//
// Mapping a prefix again to the same folder changes nothing; to another
// folder it is refused with an error line (the first mapping stays).
void MapResourcePath(std::string_view prefix, std::string_view folder);
std::string ResourceId(std::string_view resourcePath);

}  // namespace engine
