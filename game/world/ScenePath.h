#pragma once
#include <string_view>

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Ostrel {

// The node at `path` whose first name is a root of the scene
// ("Environment/Chunks"): the first active root of that name that holds the
// rest of the path. nullptr when there is none.
engine::Node* FindScenePath(const engine::Scene& scene, std::string_view path);

// As FindScenePath, but a missing node is logged as an error naming the path
// and who needed it.
engine::Node* RequireScenePath(const engine::Scene& scene, std::string_view path, std::string_view user);

}  // namespace Ostrel
