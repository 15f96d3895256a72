#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/ListenerList.h"
#include "game/framework/GameSystem.h"

namespace engine {
class Collider;
}

namespace Ostrel {

class VisionComponent;

// What a creature makes of what enters its sight: a target-marked food is
// offered to its aiming; an edible one frightens the victim (when the seer
// is of its stage or above), pauses the sight for 16 s and, with a clear
// line of sight, becomes the seer's prey. Leaving the sight changes nothing.
class VisionSystem : public GameSystem {
public:
    static constexpr float kVisionPause = 16.0f;

    // Physics layers that block sight.
    std::vector<int> visionBlock;

    void Fields(engine::FieldVisitor& v) override;
    // Subscribes; names the node of a layer outside 0..31 and leaves it out.
    void OnStart() override;

    void OnVisionTriggered(VisionComponent& vision, engine::Collider& other) const;
    uint32_t BlockMask() const { return blockMask; }

private:
    uint32_t blockMask = 0;
    engine::Subscription entered;
};

}  // namespace Ostrel
