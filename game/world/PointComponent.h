#pragma once
#include "engine/assets/Reflection.h"
#include "game/creatures/BodyComponent.h"
#include "game/data/EPointType.h"

namespace Ostrel {

// A spawn point inside a chunk: turns into food or a creature of the stage
// the first time the point caller touches its volume.
class PointComponent : public BodyComponent {
public:
    EPointType pointType = EPointType::Food;

    void Fields(engine::FieldVisitor& v) { v.Field("pointType", pointType); }
    EPointType GetPointType() const { return pointType; }
};

}  // namespace Ostrel
