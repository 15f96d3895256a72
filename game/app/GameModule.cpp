/*
 * Registers the content types of the engine modules, then those of the game, and finally the game
 * scene. The scene goes last because its layout places parts that the earlier calls register. A
 * new module's types belong before that last call.
 */
#include "game/app/GameModule.h"

#include "engine/animation/AnimationSystem.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/UiModule.h"
#include "game/app/GameScene.h"
#include "game/creatures/CreatureTypes.h"
#include "game/data/DataTypes.h"
#include "game/evolution_map/EvolutionMapTypes.h"
#include "game/framework/FrameworkTypes.h"
#include "game/interactions/InteractionTypes.h"
#include "game/overlays/OverlayTypes.h"
#include "game/screens/ScreenTypes.h"
#include "game/shared/SharedTypes.h"
#include "game/world/WorldTypes.h"

namespace Ostrel {

void RegisterGame() {
    static bool done = false;
    if (done) return;
    // Set before the work starts, so a repeated call returns at once and nothing is registered
    // twice, even if the call came from within one of the registrations below.
    done = true;
    engine::AnimationSystem::RegisterContentTypes();
    engine::VirtualCameraSystem::RegisterContentTypes();
    engine::Demolishable::RegisterContentTypes();
    engine::PhysicsWorld::RegisterContentTypes();
    engine::Renderer::RegisterContentTypes();
    engine::UiModule::RegisterContentTypes();
    RegisterFrameworkTypes();
    RegisterDataTypes();
    RegisterSharedTypes();
    RegisterCreatureTypes();
    RegisterInteractionTypes();
    RegisterOverlayTypes();
    RegisterWorldTypes();
    RegisterScreenTypes();
    RegisterEvolutionMapTypes();
    // The game scene (build index 0); game/app/README.md describes it.
    RegisterGameScene();
}

}  // namespace Ostrel
