#pragma once
#include <string>
#include <string_view>

namespace engine {

// The game loads some content by resource path ("Stages", "Pooling",
// "Prefabs/UI/Healthbar"). This is the one place that maps those paths to
// asset ids under the content root:
//
//   resource path prefix   content folder
//   "Stages"               stages/
//   "Pooling"              pools/
//   "Prefabs"              templates/
//
// The prefix is replaced and the rest of the path is lower-cased, so
// "Prefabs/UI/Healthbar" is the template content/templates/ui/healthbar.json.
// A path with no mapped prefix is taken as an id as it stands.
std::string ResourceId(std::string_view resourcePath);

}  // namespace engine
