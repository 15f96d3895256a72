#pragma once
#include "engine/core/ListenerList.h"
#include "game/framework/GameSystem.h"

namespace engine {
class Node;
}

namespace Ostrel {

// Fits every creature created while it is enabled to the stage being played:
// creatures of an earlier food-chain stage come out at 0.95 of their scale,
// the others at 1.25. It answers in every state (the menu plays stage 0).
class ResizingSystem : public GameSystem {
public:
    static constexpr float kSmallerScale = 0.95f;
    static constexpr float kLargerScale = 1.25f;

    void OnEnable() override;
    void OnDisable() override;

    void ResizeTransform(int stage, engine::Node* targetTransform) const;

private:
    engine::Subscription resizeCheck;
};

}  // namespace Ostrel
