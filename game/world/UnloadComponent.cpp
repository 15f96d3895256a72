/*
 * Moves an independent node out of its chunk; without "Environment/Other" the error is logged and
 * the parent stays.
 */
#include "game/world/UnloadComponent.h"

#include "engine/scene/Node.h"
#include "game/world/ScenePath.h"

namespace Ostrel {

void UnloadComponent::OnStart() {
    if (!isIndependent) return;
    if (engine::Node* other = RequireScenePath(GetScene(), "Environment/Other", "UnloadComponent"))
        GetNode()->SetParent(other, true);
}

}  // namespace Ostrel
