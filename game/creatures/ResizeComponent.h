#pragma once
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {
class Node;
}

namespace Ostrel {

class BrainComponent;

// On a creature root: asks, once at creation, for the creature's size to be
// fitted to the stage being played (ResizingSystem answers). A root without
// a brain asks nothing.
class ResizeComponent : public engine::Component {
public:
    // (the creature's food-chain stage, its root)
    static inline engine::Event<int, engine::Node*> OnResizeCheck;

    void OnCreate() override;

private:
    engine::Ref<BrainComponent> brainComponent;
};

}  // namespace Ostrel
