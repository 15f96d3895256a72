/*
 * Turns the pointer's press and release into taps on world objects. Dispatch stores the node found
 * at the press, watches the pointer's travel while it is held, and at the release casts a second
 * ray, calling the handlers only if it finds the same node.
 */
#include "engine/ui/WorldTaps.h"

#include "engine/core/FrameLoop.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/ui/UiModule.h"

namespace engine {

WorldTaps::WorldTaps(FrameLoop& app) {
    phase = app.OnPhase(FramePhase::Animation, [this] { Dispatch(); });
    // The first instance keeps the role; a later one still dispatches taps but does not replace
    // it.
    if (!current) current = this;
}

WorldTaps::~WorldTaps() {
    if (current == this) current = nullptr;
}

Node* WorldTaps::NodeUnder(glm::vec2 screenPoint) const {
    PhysicsWorld* world = PhysicsWorld::Current();
    if (!world || UiModule::IsPointOverControl(screenPoint)) return nullptr;
    world->SyncTransforms();  // icons drift between physics steps
    RaycastHit hit;
    RayQuery query;
    query.layerMask = layerMask;
    query.hitTriggers = hitTriggers;
    if (!world->ScreenRayCast(screenPoint, hit, query) || !hit.collider) return nullptr;
    return hit.collider->GetNode();
}

void WorldTaps::Dispatch() {
    glm::vec2 at = Input::PointerPosition();
    // A press and release within one frame both pass through this single call.
    if (Input::PointerDown()) {
        pressAt = at;
        dragged = false;
        pressed = NodeUnder(at);
    }
    if (!pressed) return;
    // Once set, this lasts until the next press, so moving back to the start does not restore the
    // tap.
    if (glm::length(at - pressAt) >= dragThreshold) dragged = true;
    if (!Input::PointerUp()) return;
    Node* target = pressed.Get();
    pressed = nullptr;
    if (dragged || NodeUnder(at) != target) return;
    // Handlers may switch things off or destroy the node: walk a copy.
    std::vector<Component*> handlers;
    for (const auto& c : target->Components())
        if (dynamic_cast<TapHandler*>(c.get())) handlers.push_back(c.get());
    for (Component* c : handlers)
        if (c->IsActiveAndEnabled()) dynamic_cast<TapHandler*>(c)->OnTapped();
}

}  // namespace engine
