/*
 * Keeps the list of enabled demolishers and sweeps away those too far from a point. A sweep runs
 * in three steps over shared static buffers: collect, sort into tree order, destroy.
 */
#include "game/creatures/DemolisherRoster.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/DemolishComponent.h"

namespace Ostrel {

void DemolisherRoster::Join(DemolishComponent* demolisher) {
    members.Add(demolisher);
    size_t depth = 0;
    // Depth counts the demolisher's own node and each ancestor, so a root node gives 1.
    for (const engine::Node* n = demolisher->GetNode(); n; n = n->Parent()) ++depth;
    const size_t count = members.Count();
    if (leftBehind.capacity() < count) leftBehind.reserve(count * 2);
    order.Reserve(count, depth);
}

void DemolisherRoster::Leave(DemolishComponent* demolisher) { members.Remove(demolisher); }

void DemolisherRoster::DestroyFarFrom(engine::Scene& scene, const glm::vec3& here, float distance) {
    leftBehind.clear();
    members.ForEach([&](DemolishComponent& demolisher) {
        engine::Node* n = demolisher.GetNode();
        // The roster spans scenes, hence the scene test. A demolisher exactly at the distance
        // stays.
        if (&n->GetScene() == &scene && glm::distance(n->Position(), here) > distance) leftBehind.push_back(n);
    });
    order.Sort(scene, leftBehind);
    for (engine::Node* n : leftBehind) scene.Destroy(n);
}

}  // namespace Ostrel
