#pragma once
#include "engine/core/Event.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/ProgressScreenUI.h"

namespace Ostrel {

// Keeps the stage progress of play in the player record: every change of the
// player's points is written there and saved at once, and shown on the
// progress bar. Changes outside Gameplay (a death, the completed stage) are
// not the run's progress and are left alone.
class ProgressSystem : public GameSystemWithScreen<ProgressScreenUI>, public IIniting {
public:
    // Listens to the player's points and shows the bar for the current form.
    void OnInit() override;

    void SaveEvolutionProgress(float newProgress, float maxProgress, bool isForced);
    // Share of the stage done; a stage without a maximum has none done.
    static float Fraction(float progress, float maximum);

private:
    engine::Subscription progress;
};

}  // namespace Ostrel
