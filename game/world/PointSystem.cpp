/*
 * Answers each point the caller enters with one random spawn of its kind. OnEnable subscribes
 * LoadPoint to the class-wide event and OnDisable drops the subscription. The tables come from
 * game->PointsData, which StageLoadingSystem fills.
 */
#include "game/world/PointSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "game/framework/GameData.h"
#include "game/framework/CollectionExtensions.h"
#include "game/world/CallerComponents.h"
#include "game/world/PointComponent.h"

namespace Ostrel {

void PointSystem::OnEnable() {
    listener = PointCallerComponent::OnPointEntered.Subscribe([this](engine::Node* point) { LoadPoint(point); });
}

void PointSystem::OnDisable() { listener.Reset(); }

void PointSystem::LoadPoint(engine::Node* pointTransform) {
    if (!game || !pointTransform || !pointTransform->ActiveSelf()) return;
    // Any volume on a layer the caller meets may arrive here, not only points.
    const PointComponent* point = pointTransform->GetComponent<PointComponent>();
    if (!point) return;
    auto list = game->PointsData.find(point->GetPointType());
    if (list == game->PointsData.end() || list->second.empty()) return;
    const engine::Template* spawn = CollectionExtensions::GetRandom(list->second);
    if (!spawn) return;
    const float yaw = engine::Random::Range(0.0f, 360.0f);
    // The spawn goes under the point's parent rather than the point itself, which is about to be
    // switched off and would hide its children.
    spawn->Instantiate(pointTransform->GetScene(), pointTransform->Parent(), pointTransform->Position(),
                       engine::QuatFromEuler(glm::vec3(0.0f, yaw, 0.0f)));
    // An inactive point fails the ActiveSelf check above, so a second touch cannot spawn twice.
    pointTransform->SetActive(false);
}

}  // namespace Ostrel
