#pragma once
#include "engine/camera/VirtualCamera.h"
#include "engine/core/ListenerList.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// Widens the gameplay camera's lens as the player's creature grows: growth
// stage 0..5 maps linearly onto defaultStartingFOV..defaultCompleteFOV, set
// 0.2 s after each growth step and eased toward every frame of gameplay.
// Starts after injection (order 1000), so it can read the stage's camera.
class CameraSystem : public GameSystem, public IUpdating {
public:
    static constexpr float kGrowthDelay = 0.2f;
    static constexpr int kGrowthStages = 5;

    float fovLerpingSpeed = 2.0f;  // per second
    float defaultStartingFOV = 60.0f;
    float defaultCompleteFOV = 60.0f;
    engine::Ref<engine::VirtualCamera> targetCamera;

    void Fields(engine::FieldVisitor& v) override;
    int ExecutionOrder() const override { return 1000; }

    // The first target and the per-stage step come from the designer values
    // as they are now.
    void OnEnable() override;
    void OnDisable() override;
    // The stage's non-zero camera values replace the starting and complete
    // angles (not the step) and set the camera's local angles.
    void OnStart() override;
    // Eases the lens toward the target, in Gameplay only.
    void OnUpdate() override;

    void ChangeCameraFOV(int playerSize);
    float TargetFOV() const { return targetFOV; }
    float FovPerStage() const { return fovPerStage; }

private:
    engine::Routine UpdateFov(int playerSize);

    float targetFOV = 0.0f;
    float fovPerStage = 0.0f;
    engine::Subscription sizeChanged;
};

}  // namespace Ostrel
