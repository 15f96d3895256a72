#pragma once
#include <string>

#include "engine/assets/Reflection.h"
#include "game/creatures/BodyComponent.h"
#include "game/creatures/DemolisherRoster.h"

namespace engine {
class Node;
}

namespace Ostrel {

// On a demolisher's creature root: whether it may smash scenery yet, and
// which tag it smashes. It unlocks once the creature's growth stage reaches
// requiredSize. Its push volume hands it every first touch.
class DemolishComponent : public BodyComponent {
public:
    bool canDemolish = false;
    int requiredSize = 0;
    std::string targetTag;
    int collisionsThisFrame = 0;
    int maxCollisionsCount = 3;

    void Fields(engine::FieldVisitor& v) {
        v.Field("canDemolish", canDemolish);
        v.Field("requiredSize", requiredSize);
        v.Field("targetTag", targetTag);
        v.Field("maxCollisionsCount", maxCollisionsCount);
    }
    void OnEnable() override { DemolisherRoster::Join(this); }
    void OnDisable() override { DemolisherRoster::Leave(this); }
    void OnFrame() override { collisionsThisFrame = 0; }

    // Asks the demolition pool to smash `otherTransform` when this creature
    // may demolish, has requests left this frame and the node carries the
    // target tag. A request counts whether or not a demolition starts.
    void AttemptDemolish(engine::Node* otherTransform);
    bool SetDemolish(bool canDo) { return canDemolish = canDo; }
    // Never switches back off.
    void UpdateDemolish(int currentSize) {
        if (currentSize >= requiredSize) canDemolish = true;
    }
};

}  // namespace Ostrel
