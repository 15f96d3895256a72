/*
 * Turns growth events into a gradual change of the camera's lens. OnEnable subscribes to the size
 * event, each event starts a routine that sets targetFOV after a short delay, and OnUpdate eases
 * the lens toward that value.
 */
#include "game/creatures/CameraSystem.h"

#include <algorithm>
#include <glm/glm.hpp>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

void CameraSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("fovLerpingSpeed", fovLerpingSpeed);
    v.Field("defaultStartingFOV", defaultStartingFOV);
    v.Field("defaultCompleteFOV", defaultCompleteFOV);
    v.Field("targetCamera", targetCamera);
}

void CameraSystem::OnEnable() {
    sizeChanged = EvolutionComponent::OnSizeChanged.Subscribe([this](int size) { ChangeCameraFOV(size); });
    targetFOV = defaultStartingFOV;
    // A start of 60 and an end of 85 give a step of 5, so size 3 aims at 60 + 5 * 3 = 75.
    fovPerStage = (defaultCompleteFOV - defaultStartingFOV) / float(kGrowthStages);
}

void CameraSystem::OnDisable() { sizeChanged.Reset(); }

void CameraSystem::OnStart() {
    const ScriptableStage* stage = player ? player->CurrentStage : nullptr;
    if (!stage) return;
    const StageCamera& data = stage->StageCameraData;
    if (data.StartingFOV > 0.0f) defaultStartingFOV = data.StartingFOV;
    if (data.CompleteFOV > 0.0f) defaultCompleteFOV = data.CompleteFOV;
    // CameraPosition is applied as Euler angles, not as a position; a zero vector counts as not
    // set.
    if (data.CameraPosition != glm::vec3(0.0f) && targetCamera)
        targetCamera->GetNode()->SetLocalEulerAngles(data.CameraPosition);
}

void CameraSystem::ChangeCameraFOV(int playerSize) { engine::StartRoutine(this, UpdateFov(playerSize)); }

engine::Routine CameraSystem::UpdateFov(int playerSize) {
    co_await engine::WaitSeconds(kGrowthDelay);
    targetFOV = defaultStartingFOV + fovPerStage * float(playerSize);
}

void CameraSystem::OnUpdate() {
    engine::VirtualCamera* lens = targetCamera.Get();
    if (!lens || !IsGameState(EGamestate::Gameplay)) return;
    // At speed 2, a frame of 0.016 s closes 3.2% of the gap. From half a second up the clamp holds
    // t at 1, so the lens lands on the target instead of overshooting.
    float t = std::clamp(fovLerpingSpeed * engine::Time::DeltaTime(), 0.0f, 1.0f);
    lens->fieldOfView += (targetFOV - lens->fieldOfView) * t;
}

}  // namespace Ostrel
