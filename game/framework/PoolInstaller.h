#pragma once
#include <string>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"

namespace Ostrel {

// Fills the pools at start (order 10) from every Pool asset found under
// loadingPath, when pooling is used.
class PoolInstaller : public engine::Component {
public:
    bool usePooling = false;
    int baseCapacity = 0;  // positive: replaces the pools' default capacity
    std::string loadingPath = "Pooling";

    int ExecutionOrder() const override { return 10; }
    void Fields(engine::FieldVisitor& v);
    void OnStart() override;
};

}  // namespace Ostrel
