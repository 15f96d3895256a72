/*
 * Clears, restores and stores the player's progress. GetFromEvolution is the single checked way to
 * a world's slot, and the two copying methods go through it in opposite directions. ResetDeath
 * ends a run in the Defeated state without restarting, while RetryLevel, ResetProgress and
 * ResetData change the record first and then end in Restart, which hands over to the fade.
 */
#include "game/shared/ResetSystem.h"

#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "game/framework/PlayerData.h"
#include "game/framework/Bootstrap.h"
#include "game/shared/Fading.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {

void ResetSystem::OnCreate() { i = this; }

void ResetSystem::OnInit() {
    // Emptied first, so a repeated initialisation does not list a camera twice.
    cameras.clear();
    for (const auto& camera : engine::VirtualCamera::Enabled())
        if (camera && camera->IsActiveAndEnabled()) cameras.push_back(camera);
}

EvolutionSaveData& ResetSystem::GetFromEvolution(int worldNumber) {
    auto* slots = player->EvolutionSaveFiles.get();
    // With 3 slots, worlds 0 to 2 pass and 3 throws. A record without a slot list throws for every
    // number and reports 0 slots.
    if (!slots || worldNumber < 0 || size_t(worldNumber) >= slots->size())
        throw std::out_of_range(engine::Format("The player record has no evolution slot for world {0} ({1} slots)",
                                               worldNumber, slots ? slots->size() : 0));
    // A reference into the list itself, so SaveToEvolution's writes change the player record
    // directly.
    return (*slots)[size_t(worldNumber)];
}

void ResetSystem::ApplyFromEvolution(int worldNumber) {
    // Fetched before any live member is touched: a bad world number throws and leaves the current
    // progress as it was.
    EvolutionSaveData& slot = GetFromEvolution(worldNumber);
    player->CurrentProgress = slot.Progress;
    player->CurrentStage = slot.Stage;
    player->PlayerCreature = slot.Creature;
    player->EvolutionProgress = slot.UsedCreatures;
    engine::Log::Info("Applied global data from evolution data!");
}

void ResetSystem::SaveToEvolution(int worldNumber) {
    EvolutionSaveData& slot = GetFromEvolution(worldNumber);
    slot.Progress = player->CurrentProgress;
    slot.Stage = player->CurrentStage;
    slot.Creature = player->PlayerCreature;
    slot.UsedCreatures = player->EvolutionProgress;
    engine::Log::Info("Saved everything to evolution data!");
}

void ResetSystem::ResetDeath() {
    player->CurrentProgress = 0.0f;
    player->MaximumProgress = 0.0f;
    for (auto& camera : cameras)
        if (camera) camera->SetEnabled(false);
    // Saved after the zeroing, so the stored record already holds no stage points. A repeated call
    // saves and vibrates again; only the state change is skipped.
    Bootstrap::SaveGame();
    if (Bootstrap::GetCurrentGamestate() != EGamestate::Defeated) Bootstrap::ChangeGameState(EGamestate::Defeated);
    if (VibrationsSystem::i) VibrationsSystem::i->Vibrate(int(engine::HapticKind::Failure));
}

void ResetSystem::RetryLevel() {
    // Set before ResetProgress because that call already starts the restart.
    player->IsSkippingMenu = true;
    ResetProgress();
}

void ResetSystem::ResetProgress() {
    player->CurrentProgress = 0.0f;
    player->MaximumProgress = 0.0f;
    Restart();
}

void ResetSystem::ResetData(bool countPlaythrough) {
    engine::Log::Info("Restarting!");
    player->CurrentStage = nullptr;
    player->PlayerCreature = nullptr;
    player->CurrentProgress = 0.0f;
    player->MaximumProgress = 0.0f;
    // Clearing keeps the same list object, and a missing list is created, so the record has one
    // either way.
    if (player->EvolutionProgress)
        player->EvolutionProgress->clear();
    else
        player->EvolutionProgress = std::make_shared<CreatureList>();
    player->LevelsTotal += 1;
    if (countPlaythrough) {
        player->PlaythroughCount += 1;
        engine::Log::Info(engine::Format("Increasing playthrough count, total count is: {0}", player->PlaythroughCount));
    }
    Restart();
}

// With a fade this returns at once and the reload follows about a second later; without one the
// restart is requested before it returns.
void ResetSystem::Restart() {
    if (Fading* fade = Fading::i.Get()) {
        fade->GameRestart();
        return;
    }
    // A scene without its cover still restarts, only uncovered.
    engine::Log::Error("ResetSystem: the scene has no fade; restarting without the cover");
    Bootstrap::ChangeGameState(EGamestate::Loading);
    Bootstrap::GameRestart(0);
}

}  // namespace Ostrel
