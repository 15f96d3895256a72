#pragma once
#include "engine/core/Event.h"
#include "game/framework/GameSystem.h"

namespace engine {
class Node;
}  // namespace engine

namespace Ostrel {

// Fills spawn points from the stage's spawn tables (game.PointsData) when the
// point caller reaches them. Listens to the point caller while enabled.
class PointSystem : public GameSystem {
public:
    void OnEnable() override;
    void OnDisable() override;

    // Spawns one random template of the point's kind at the point, turned by a
    // random yaw, under the point's parent, and switches the point off. A point
    // that is off, a volume that is no point, or a kind without templates
    // spawns nothing (the point then stays on, to be tried again).
    void LoadPoint(engine::Node* pointTransform);

private:
    engine::Subscription listener;
};

}  // namespace Ostrel
