#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/Reflection.h"
#include "game/framework/EvolutionSaveData.h"

namespace Ostrel {

// Content classes of game/data, known here by name only.
class ScriptableTheme;
class ScriptableStage;
class ScriptableCreature;

// Everything the game remembers between runs, stored as one JSON text under
// "saveKey" (PlayerDataInstaller). Systems read and write the members
// directly. Asset references are stored as asset ids; an id that no longer
// names a loaded asset reads back as absent, and every reader falls back.
class PlayerData : public engine::Reflected {
public:
    ScriptableTheme* CurrentWorld = nullptr;
    ScriptableStage* CurrentStage = nullptr;
    ScriptableCreature* PlayerCreature = nullptr;
    bool IsFirstLaunch = true;
    bool IsSkippingMenu = false;
    bool IsHapticsEnabled = true;
    int World = 0;  // highest unlocked world, 0-based
    int LastWorld = 0;
    int LevelsTotal = 0;
    int PlaythroughCount = 0;
    bool mapTutorIsCompleted = false;
    float CurrentProgress = 0.0f;
    float MaximumProgress = 0.0f;
    // One slot per world, by world number; absent until the menu makes them.
    std::shared_ptr<std::vector<EvolutionSaveData>> EvolutionSaveFiles;
    CreatureListPtr EvolutionProgress = std::make_shared<CreatureList>();

    // Members in stored order; written beside the content classes it names
    // (game/data/SaveRecordFields.cpp).
    void Fields(engine::FieldVisitor& v) override;
    // Members holding a value outside their range go back to their defaults:
    // world numbers below 0 or past the last of `worldCount` worlds (0: the
    // count is not known, only the lower end is checked), negative counts and
    // progress. Returns one line per member reset, naming it and its value.
    std::vector<std::string> ResetOutOfRange(int worldCount);
};

}  // namespace Ostrel
