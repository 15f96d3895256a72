/*
 * Turns the player record's stage into a running scene. OnInit settles the stage first, since the
 * steps after it all read currentStage, then publishes the run data, places the starting chunk and
 * applies the look. Without a stage it logs an error and leaves game and scene untouched.
 */
#include "game/world/StageLoadingSystem.h"

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/render/SceneLight.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Node.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/world/ScenePath.h"

namespace Ostrel {

void StageLoadingSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("currentStage", currentStage);
    v.Field("debuggingStage", debuggingStage);
}

void StageLoadingSystem::OnInit() {
    // The debugging stage is written into the player record itself, so it also keeps the
    // first-stage choice below from being made.
    if (debuggingStage) player->CurrentStage = debuggingStage;
    // A record that never had a stage (first launch before the menu settles
    // one) starts its world's first stage rather than loading nothing.
    if (!player->CurrentStage && player->CurrentWorld && !player->CurrentWorld->Stages.empty())
        player->CurrentStage = player->CurrentWorld->Stages.front();
    currentStage = player->CurrentStage;
    if (!currentStage) {
        engine::Log::Error("StageLoadingSystem: the player has no current stage and the world none to start with");
        return;
    }
    game->ChunkList = currentStage->ChunksList;
    game->StageNumber = currentStage->Stage;
    player->CurrentStage = currentStage;
    LoadPointsData();
    LoadStartingChunk();
    ApplyLook();
}

void StageLoadingSystem::ApplyLook() {
    // The scene's light first, so what an earlier stage changed is undone
    // where this one says nothing.
    if (const engine::SceneLight* light = GetScene().FindFirst<engine::SceneLight>()) light->Apply();
    // Writes over the shared current settings, so it has to follow the scene light, which would
    // otherwise overwrite the stage's values.
    currentStage->Look.ApplyTo(engine::RenderSettings::Current());
}

void StageLoadingSystem::LoadPointsData() {
    if (!currentStage) return;
    // emplace leaves an existing key alone and returns false in second, which is how a repeated
    // kind is noticed without losing the first list.
    for (const PointsList& entry : currentStage->PointsData)
        if (!game->PointsData.emplace(entry.Type, entry.Objects).second)
            engine::Log::Error(engine::Format("StageLoadingSystem: stage {0} lists spawn kind {1} twice; the first list is used",
                                              currentStage->Id(), engine::EnumName(EnumEntries(entry.Type), int(entry.Type))));
}

void StageLoadingSystem::LoadStartingChunk() {
    if (!currentStage->StartingChunk) {
        engine::Log::Error(engine::Format("StageLoadingSystem: stage {0} has no StartingChunk", currentStage->Id()));
        return;
    }
    engine::Node* parent = RequireScenePath(GetScene(), "Environment/Chunks", "StageLoadingSystem");
    // RequireScenePath has already logged the missing node.
    if (!parent) return;
    // glm::quat takes w first, so this is the identity rotation.
    currentStage->StartingChunk->Instantiate(GetScene(), parent, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace Ostrel
