#include "game/world/WorldLoadingSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "game/framework/PlayerData.h"
#include "game/data/ScriptableTheme.h"

namespace Ostrel {

void WorldLoadingSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("defaultWorld", defaultWorld);
    v.Field("debuggingWorld", debuggingWorld);
    v.Field("callersTemplate", callersTemplate);
}

void WorldLoadingSystem::OnInit() {
    if (!player->CurrentWorld) player->CurrentWorld = defaultWorld;
    if (debuggingWorld) player->CurrentWorld = debuggingWorld;
    // Loading runs again only after a reload, but a second activation in one
    // scene must not leave two callers objects.
    if (callers) return;
    if (!callersTemplate) {
        engine::Log::Error("WorldLoadingSystem: callersTemplate is not set; the stage cannot stream in");
        return;
    }
    engine::Node* made = callersTemplate->Instantiate(GetScene());
    made->SetName("Callers");
    callers = made;
}

}  // namespace Ostrel
