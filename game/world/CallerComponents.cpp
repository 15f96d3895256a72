/*
 * Passes the contact callbacks of three kinds of trigger volume on as static events. An event
 * belongs to the class, so one listener hears every instance; for chunks and objects the second
 * node tells which caller reported.
 */
#include "game/world/CallerComponents.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"

namespace Ostrel {

void ChunkCallerComponent::OnContactEnter(engine::Collider& other) {
    if (OnChunkEnter.ListenerCount() > 0) OnChunkEnter.Raise(other.GetNode(), GetNode());
}

void ChunkCallerComponent::OnContactStay(engine::Collider& other) {
    if (OnChunkStay.ListenerCount() > 0) OnChunkStay.Raise(other.GetNode(), GetNode());
}

void PointCallerComponent::OnContactEnter(engine::Collider& other) {
    if (OnPointEntered.ListenerCount() > 0) OnPointEntered.Raise(other.GetNode());
}

void ObjectCallerComponent::OnContactExit(engine::Collider& other) {
    if (OnObjectExited.ListenerCount() > 0) OnObjectExited.Raise(other.GetNode(), GetNode());
}

// glm::quat takes w first, so these numbers are the identity rotation.
void ObjectCallerComponent::OnLateFrame() { GetNode()->SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); }

}  // namespace Ostrel
