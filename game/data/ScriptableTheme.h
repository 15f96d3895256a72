#pragma once
#include <string>
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "game/framework/ImageAsset.h"

namespace Ostrel {

class ScriptableEvolutionChart;
class ScriptableStage;

// One world: its stages in play order, its menu button images and, when it
// has its own, the chart of its evolutions, its evolution map's scenery and
// the props of the map cutscene's island (left out, the scene's own are used).
class ScriptableTheme : public engine::Asset {
public:
    std::string Name;
    ScriptableTheme* NextTheme = nullptr;
    ImageAsset* LockedSprite = nullptr;
    ImageAsset* UnlockedSprite = nullptr;
    std::vector<ScriptableStage*> Stages;
    bool IsUnlockedOnStart = false;
    ScriptableEvolutionChart* EvolutionChart = nullptr;
    const engine::Template* MapTemplate = nullptr;
    const engine::Template* CutsceneScenery = nullptr;

    void Fields(engine::FieldVisitor& v) override;
};

}  // namespace Ostrel
