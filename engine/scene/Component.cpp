/*
 * Passes enable changes on to the node's scene and names components for fault reports.
 */
#include "engine/scene/Component.h"

#include <typeinfo>

#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine {

Scene& Component::GetScene() const { return node->GetScene(); }

void Component::SetEnabled(bool on) {
    if (enabled == on) return;
    node->GetScene().SetComponentEnabled(this, on);
}

FaultSource FaultSourceOf(const Component* c) {
    if (!c) return {"a missing component", {}};
    // Dereferencing inside typeid yields the run-time class, not Component; without a node the
    // path is empty.
    return {TypeName(typeid(*c)), c->GetNode() ? c->GetNode()->Path() : std::string()};
}


}  // namespace engine
