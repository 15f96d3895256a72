#include "game/creatures/ResizeComponent.h"

#include "game/creatures/BrainComponent.h"

namespace Ostrel {

void ResizeComponent::OnCreate() {
    brainComponent = GetComponent<BrainComponent>();
    if (brainComponent) OnResizeCheck.Raise(brainComponent->GetStage(), GetNode());
}

}  // namespace Ostrel
