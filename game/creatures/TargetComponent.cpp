#include "game/creatures/TargetComponent.h"

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/AimingComponent.h"

namespace Ostrel {

void TargetComponent::OnDisable() {
    engine::Node* n = GetNode();
    if (n->IsDestroying()) return;  // going with its scene: nothing left to withdraw from
    engine::Node* point = targetPoint.Get();
    // Everyone in this scene aiming from an active node lets the point go.
    if (point)
        for (AimingComponent* aiming : AimingComponent::All())
            if (engine::Node* at = aiming->GetNode(); at && at->ActiveInHierarchy() && &at->GetScene() == &GetScene())
                aiming->RemoveFromTargets(point);
    if (auto* collider = n->GetComponent<engine::Collider>()) collider->SetEnabled(false);
}

}  // namespace Ostrel
