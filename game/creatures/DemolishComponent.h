#pragma once
#include <string>

#include "engine/assets/Reflection.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

// On a demolisher's creature root: whether it may smash scenery yet. It
// unlocks once the creature's growth stage reaches requiredSize.
class DemolishComponent : public BodyComponent {
public:
    bool canDemolish = false;
    int requiredSize = 0;
    std::string targetTag;

    void Fields(engine::FieldVisitor& v) {
        v.Field("canDemolish", canDemolish);
        v.Field("requiredSize", requiredSize);
        v.Field("targetTag", targetTag);
    }
    // Never switches back off.
    void UpdateDemolish(int currentSize) {
        if (currentSize >= requiredSize) canDemolish = true;
    }
};

}  // namespace Ostrel
