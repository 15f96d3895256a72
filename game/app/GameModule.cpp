#include "game/app/GameModule.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/demolition/Demolishable.h"
#include "engine/scene/Scene.h"
#include "game/app/GameScene.h"
#include "game/framework/FrameworkTypes.h"

namespace Ostrel {

void RegisterGame() {
    static bool done = false;
    if (done) return;
    done = true;
    engine::AnimationSystem::RegisterContentTypes();
    engine::VirtualCameraSystem::RegisterContentTypes();
    engine::Demolishable::RegisterContentTypes();
    RegisterFrameworkTypes();
    // The game scene (build index 0); game/app/README.md describes it.
    RegisterGameScene();
}

}  // namespace Ostrel
