/*
 * Turns the creature in the player record into the player's node. OnInit settles which creature it
 * is, notes it in the game data and the evolution list, has SpawnPlayer build and wire the node,
 * and finally points the following cameras at it. game->PlayerTransform is both the result and the
 * guard against a second spawn.
 */
#include "game/world/PlayerLoadingSystem.h"

#include <algorithm>

#include "engine/assets/Template.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/InputComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableStage.h"
#include "game/interactions/AttackTrigger.h"
#include "game/shared/CallersComponent.h"

namespace Ostrel {

void PlayerLoadingSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("defaultCreature", defaultCreature);
    v.Field("evolutionPointsCap", evolutionPointsCap);
    v.Field("debugProgress", debugProgress);
    v.Field("currentCreature", currentCreature);
}

void PlayerLoadingSystem::OnInit() {
    // One player per scene: a second activation of Loading before the reload
    // must not spawn another.
    if (game->PlayerTransform) return;
    if (!player->PlayerCreature && player->CurrentStage) player->PlayerCreature = player->CurrentStage->Omnivore;
    // An authored defaultCreature overrides both the record and the stage's Omnivore, and is
    // written into the record.
    if (defaultCreature) player->PlayerCreature = defaultCreature;
    ScriptableCreature* creature = player->PlayerCreature;
    if (!creature || !creature->Object) {
        engine::Log::Error(engine::Format("PlayerLoadingSystem: {0}; no player is spawned",
                                          creature ? "creature " + creature->Id() + " has no Object template"
                                                   : std::string("the player has no creature and the stage no Omnivore")));
        // PlayerTransform is still empty here, so a later activation tries again.
        return;
    }
    game->playerSpeed = creature->Speed;
    game->playerHealth = creature->Health;
    currentCreature = creature;

    if (!player->EvolutionProgress) player->EvolutionProgress = std::make_shared<CreatureList>();
    CreatureList& progress = *player->EvolutionProgress;
    // The search keeps the list free of doubles: spawning again as the same creature adds nothing.
    if (std::find(progress.begin(), progress.end(), creature) == progress.end()) {
        progress.push_back(creature);
        engine::Log::Info("Adding creature to the list!");
    }
    debugProgress = player->EvolutionProgress;

    game->PlayerTransform = SpawnPlayer(*creature);
    // Has to follow the assignment above, since FocusCamera gets its target from GetPlayer.
    FocusCamera();
}

// The order of steps matters: the player marker goes on before health is initialized, the
// evolution component is sized before it gets its points, and the links are refreshed once the
// components are in place.
engine::Node* PlayerLoadingSystem::SpawnPlayer(const ScriptableCreature& creature) {
    engine::Node* root = creature.Object->Instantiate(GetScene(), nullptr, glm::vec3(0.0f), glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    root->AddComponent<InputComponent>();
    root->AddComponent<PlayerComponent>();

    // Steered by input, not by a brain: only the brain goes off, the mouth stays.
    BrainComponent* brain = root->GetComponent<BrainComponent>();
    if (brain) {
        brain->Setup();
        brain->SetEnabled(false);
    }
    // Again, now that the player marker is there, so it announces itself as the player's.
    if (HealthComponent* health = root->GetComponentInChildren<HealthComponent>(true)) {
        health->Setup();
        health->Initialize();
    }
    // The scene's callers object is hung under the player so that it travels along.
    if (CallersComponent* callers = GetScene().FindFirst<CallersComponent>())
        callers->GetNode()->SetParent(root, true);
    else
        engine::Log::Error("PlayerLoadingSystem: the scene has no callers object; the stage will not stream in");

    // A form that authors its own evolution keeps that one: a second would
    // take the points while the mouths feed the first.
    EvolutionComponent* evolution = root->GetComponent<EvolutionComponent>();
    if (!evolution) evolution = root->AddComponent<EvolutionComponent>();
    evolution->InitializeSize();
    // A cap of 1 or more replaces the stage's own figure: cap 0 with PointsToScore 50 gives 50,
    // cap 10 gives 10. With neither a cap nor a stage the maximum is 0.
    const float max = evolutionPointsCap >= 1 ? float(evolutionPointsCap)
                                              : float(player->CurrentStage ? player->CurrentStage->PointsToScore : 0);
    evolution->SetupPoints(player->CurrentProgress, max);

    if (brain) {
        // A second Setup, now that the evolution component is on the root and sized; ResetStrength
        // follows it. The brain stays disabled.
        brain->Setup();
        brain->ResetStrength();
    }
    if (AttackTrigger* attack = root->GetComponentInChildren<AttackTrigger>(true)) attack->RefreshLinks();
    return root;
}

// Null until OnInit has spawned a player, so callers must check.
engine::Node* PlayerLoadingSystem::GetPlayer() const { return game ? game->PlayerTransform.Get() : nullptr; }

// Only cameras tagged "Following" are changed, which leaves the others as authored. Without a
// player their follow target becomes null.
void PlayerLoadingSystem::FocusCamera() {
    engine::Node* target = GetPlayer();
    for (engine::VirtualCamera* camera : GetScene().FindAll<engine::VirtualCamera>())
        if (camera->GetNode()->CompareTag("Following")) camera->follow = target;
}

}  // namespace Ostrel
