#include "engine/scene/Component.h"

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::GetScene() const { return node->GetScene(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    node->GetScene().SetComponentEnabled(this, on);
}

bool Component::IsActiveAndEnabled() const { return enabled && node && node->ActiveInHierarchy(); }

}  // namespace engine
