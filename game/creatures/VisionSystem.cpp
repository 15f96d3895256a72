#include "game/creatures/VisionSystem.h"

#include "engine/core/Log.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/VisionComponent.h"

namespace Ostrel {

void VisionSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("visionBlock", visionBlock);
}

void VisionSystem::OnStart() {
    blockMask = 0;
    for (int layer : visionBlock) {
        if (layer < 0 || layer > 31) {
            engine::Log::Error(GetNode()->Path() + ": VisionSystem.visionBlock holds layer " + std::to_string(layer) +
                               ", outside 0..31; it is left out");
            continue;
        }
        blockMask |= engine::LayerBit(layer);
    }
    entered = VisionComponent::OnEnteredVision.Subscribe(
        [this](VisionComponent* vision, engine::Collider& other) { OnVisionTriggered(*vision, other); });
}

void VisionSystem::OnVisionTriggered(VisionComponent& vision, engine::Collider& other) const {
    if (vision.IsOnCooldown()) return;
    engine::Node* seen = other.GetNode();
    auto* food = seen->GetComponent<FoodComponent>();
    if (!food) return;
    if (food->IsTarget()) vision.AddToTargets(food->GetTargetPoint());
    engine::Node* seer = vision.Body.Get();
    BrainComponent* brain = vision.SeerBrain();
    if (!brain || !brain->CanEatFood(*food)) return;  // no brain: a content slip, nothing sees

    if (engine::Node* victimRoot = seen->Parent())
        if (auto* victimBrain = victimRoot->GetComponent<BrainComponent>();
            victimBrain && brain->GetStage() >= victimBrain->GetStage())
            victimBrain->MakeAfraidOf(seer);
    vision.Cooldown(kVisionPause);

    glm::vec3 from = seer->Position();
    glm::vec3 to = seen->Position();
    float distance = glm::distance(from, to);
    bool blocked = false;
    engine::PhysicsWorld* world = engine::PhysicsWorld::Current();
    if (world && distance > 0.0f && blockMask != 0) {
        engine::RaycastHit hit;
        engine::RayQuery query;
        query.maxDistance = distance;
        query.layerMask = blockMask;
        blocked = world->RayCast(engine::Ray{from, (to - from) / distance}, hit, query);
    }
    brain->SetTarget(blocked ? nullptr : seen);
}

}  // namespace Ostrel
