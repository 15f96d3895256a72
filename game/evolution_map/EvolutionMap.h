#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace Ostrel {

// Root of the evolution map: the columns go under the stages parent, the lines under the lines parent.
class EvolutionMap : public engine::Component {
public:
    engine::Ref<engine::Node> stagesParent, lineRendersParent;

    void Fields(engine::FieldVisitor& v) {
        v.Field("stagesParent", stagesParent);
        v.Field("lineRendersParent", lineRendersParent);
    }
    engine::Node* StagesParent() const { return stagesParent.Get(); }
    engine::Node* LineRendersParent() const { return lineRendersParent.Get(); }
};

}  // namespace Ostrel
