#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"

namespace Ostrel {

// On anything that may be unloaded when it leaves the object caller. An
// independent one (a creature that wanders) moves itself to
// "Environment/Other" on its first frame, keeping its world placement, so it
// no longer goes off with the chunk it was spawned in.
class UnloadComponent : public engine::Component {
public:
    bool isIndependent = false;

    void Fields(engine::FieldVisitor& v) { v.Field("isIndependent", isIndependent); }
    bool IsIndependent() const { return isIndependent; }

    void OnStart() override;
};

}  // namespace Ostrel
