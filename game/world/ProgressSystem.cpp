#include "game/world/ProgressSystem.h"

#include "game/creatures/EvolutionComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

float ProgressSystem::Fraction(float progress, float maximum) { return maximum > 0.0f ? progress / maximum : 0.0f; }

void ProgressSystem::OnInit() {
    // The event is class-wide and outlives the scene: the subscription goes with this system.
    progress = EvolutionComponent::OnPlayerProgress.Subscribe(
        [this](float points, float maximum, bool forced) { SaveEvolutionProgress(points, maximum, forced); });
    const float maximum = player->CurrentStage ? float(player->CurrentStage->PointsToScore) : 0.0f;
    // While Gameplay activates the current state is still the one before: this records nothing.
    SaveEvolutionProgress(player->CurrentProgress, maximum, true);
    if (ProgressScreenUI* bar = screen.Get()) {
        bar->InitializeProgressBar(player->PlayerCreature);
        bar->UpdateProgressBar(Fraction(player->CurrentProgress, maximum), true);
    }
}

void ProgressSystem::SaveEvolutionProgress(float newProgress, float maxProgress, bool isForced) {
    if (Bootstrap::GetCurrentGamestate() != EGamestate::Gameplay) return;
    player->CurrentProgress = newProgress;
    player->MaximumProgress = maxProgress;
    Bootstrap::SaveGame();
    if (ProgressScreenUI* bar = screen.Get()) bar->UpdateProgressBar(Fraction(newProgress, maxProgress), isForced);
}

}  // namespace Ostrel
