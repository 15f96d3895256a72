#pragma once
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class ScriptableStage;

// Second of the loaders in Loading: settles the current stage, publishes its
// chunk list, number and spawn tables in the run record and places its
// starting chunk at the origin under "Environment/Chunks"; then gives the
// scene the stage's light and air (its Look over the scene's SceneLight).
class StageLoadingSystem : public GameSystem, public IIniting {
public:
    ScriptableStage* currentStage = nullptr;    // the stage loaded (kept)
    ScriptableStage* debuggingStage = nullptr;  // when set, replaces the player's stage

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;

    // game.PointsData from the stage: one list per kind, the first entry of a
    // kind winning over later ones.
    void LoadPointsData();
    void LoadStartingChunk();
    void ApplyLook();
};

}  // namespace Ostrel
