#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/assets/Template.h"
#include "game/data/EPointType.h"

namespace Ostrel {

// The templates a stage spawns at points of one kind.
struct PointsList {
    EPointType Type = EPointType::Food;
    std::vector<engine::Template*> Objects;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", Type);
        v.Field("Objects", Objects);
    }
};

}  // namespace Ostrel
