#include "game/creatures/ResizingSystem.h"

#include "engine/scene/Node.h"
#include "game/creatures/ResizeComponent.h"
#include "game/framework/GameData.h"

namespace Ostrel {

void ResizingSystem::OnEnable() {
    resizeCheck = ResizeComponent::OnResizeCheck.Subscribe(
        [this](int stage, engine::Node* node) { ResizeTransform(stage, node); });
}

void ResizingSystem::OnDisable() { resizeCheck.Reset(); }

void ResizingSystem::ResizeTransform(int stage, engine::Node* targetTransform) const {
    if (!targetTransform || targetTransform->IsDestroying()) return;
    // Before injection there is no run record yet: that is the menu's stage 0.
    int stageNumber = game ? game->StageNumber : 0;
    float factor = stage < stageNumber ? kSmallerScale : kLargerScale;
    targetTransform->SetLocalScale(targetTransform->LocalScale() * factor);
}

}  // namespace Ostrel
