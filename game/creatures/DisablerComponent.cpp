/*
 * Passes listed components to the scene for destruction, skipping empty references and those
 * already being destroyed.
 */
#include "game/creatures/DisablerComponent.h"

#include "engine/scene/Scene.h"

namespace Ostrel {

void DisablerComponent::DestroyComponents() {
    for (const engine::Ref<engine::Component>& ref : components)
        if (engine::Component* c = ref.Get(); c && !c->IsDestroying()) GetScene().Destroy(c);
}

}  // namespace Ostrel
