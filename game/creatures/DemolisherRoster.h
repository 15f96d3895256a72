#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "game/creatures/ComponentList.h"
#include "game/creatures/TreeOrder.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace Ostrel {

class DemolishComponent;

// Every enabled demolisher, kept as they join and leave, so that the
// player's clean-up sweep reads the demolishers rather than the whole scene.
class DemolisherRoster {
public:
    // A demolisher enabled / disabled. Joining also makes room for a sweep
    // over every member, so the sweep itself takes no heap block.
    static void Join(DemolishComponent* demolisher);
    static void Leave(DemolishComponent* demolisher);

    // Destroys the creature root of every demolisher of `scene` farther than
    // `distance` from `here`, in the order a search of the scene meets them
    // (what their going sets off, freed places refilled and counts kept,
    // then runs in the same order on every run of a seed).
    static void DestroyFarFrom(engine::Scene& scene, const glm::vec3& here, float distance);

private:
    static inline ComponentList<DemolishComponent> members;
    static inline std::vector<engine::Node*> leftBehind;
    static inline TreeOrder order;
};

}  // namespace Ostrel
