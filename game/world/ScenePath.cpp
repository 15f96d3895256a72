/*
 * Resolves slash-separated paths from the scene's roots: the first name picks a root, Node::Find
 * takes the rest, and RequireScenePath adds the error log.
 */
#include "game/world/ScenePath.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace Ostrel {

engine::Node* FindScenePath(const engine::Scene& scene, std::string_view path) {
    // Without a slash, substr(0, npos) is the whole path and rest stays empty.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    for (engine::Node* root : scene.Roots()) {
        if (root->IsDestroying() || !root->ActiveInHierarchy() || root->Name() != rootName) continue;
        if (rest.empty()) return root;
        // A root lacking the rest does not end the search; a namesake may hold it.
        if (engine::Node* found = root->Find(rest)) return found;
    }
    return nullptr;
}

engine::Node* RequireScenePath(const engine::Scene& scene, std::string_view path, std::string_view user) {
    engine::Node* node = FindScenePath(scene, path);
    if (!node)
        engine::Log::Error(engine::Format("{0}: the scene has no node \"{1}\"", user, path));
    return node;
}

}  // namespace Ostrel
