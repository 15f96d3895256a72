#include "game/creatures/PushComponent.h"

#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "game/creatures/DemolishComponent.h"
#include "game/creatures/MoveComponent.h"

namespace Ostrel {

void PushComponent::Link() {
    linked = true;
    engine::Node* food = GetNode()->Parent();
    engine::Node* root = food ? food->Parent() : nullptr;
    parentTransform = root;
    moveComponent = root ? root->GetComponent<MoveComponent>() : nullptr;
    demolishComponent = root ? root->GetComponent<DemolishComponent>() : nullptr;
}

void PushComponent::OnContactEnter(engine::Collider& other) {
    if (!linked) Link();  // a contact can come before the first frame
    if (DemolishComponent* demolisher = demolishComponent.Get()) demolisher->AttemptDemolish(other.GetNode());
}

void PushComponent::OnContactStay(engine::Collider& other) {
    if (!linked) Link();
    PushAwayFrom(other.GetNode()->Position());
}

void PushComponent::PushAwayFrom(const glm::vec3& from) {
    engine::Node* root = parentTransform.Get();
    MoveComponent* move = moveComponent.Get();
    if (!root || !move) return;
    glm::vec3 d = root->Position() - from;
    float length = glm::length(d);
    // Another volume centred on the root gives no direction (and would make the root NaN).
    if (!(length > 1e-6f)) return;
    d /= length;
    glm::vec3 step = glm::vec3(d.x, 0.0f, d.z) * move->MoveSpeed * engine::Time::PhysicsDelta();
    root->SetPosition(root->Position() + step);
}

}  // namespace Ostrel
