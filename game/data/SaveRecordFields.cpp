// The stored order of the saved records. Their classes sit with the framework,
// which injects the player record; their fields name content classes
// (stages, worlds, creatures), so the order is written here, beside them.
#include "engine/core/Log.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/framework/EvolutionSaveData.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

// These names are the keys in the stored text. After a rename, a value saved under the old name is
// no longer read and the member keeps its default.
void EvolutionSaveData::Fields(engine::FieldVisitor& v) {
    v.Field("Progress", Progress);
    v.Field("Stage", Stage);
    v.Field("Creature", Creature);
    v.Field("UsedCreatures", UsedCreatures);
}

// Used for both saving and loading, so a member missing from this list is neither written nor
// restored. EvolutionSaveFiles nests the slots, whose own members are listed in
// EvolutionSaveData::Fields.
void PlayerData::Fields(engine::FieldVisitor& v) {
    v.Field("CurrentWorld", CurrentWorld);
    v.Field("CurrentStage", CurrentStage);
    v.Field("PlayerCreature", PlayerCreature);
    v.Field("IsFirstLaunch", IsFirstLaunch);
    v.Field("IsSkippingMenu", IsSkippingMenu);
    v.Field("IsHapticsEnabled", IsHapticsEnabled);
    v.Field("World", World);
    v.Field("LastWorld", LastWorld);
    v.Field("LevelsTotal", LevelsTotal);
    v.Field("PlaythroughCount", PlaythroughCount);
    v.Field("mapTutorIsCompleted", mapTutorIsCompleted);
    v.Field("CurrentProgress", CurrentProgress);
    v.Field("MaximumProgress", MaximumProgress);
    v.Field("EvolutionSaveFiles", EvolutionSaveFiles);
    v.Field("EvolutionProgress", EvolutionProgress);
}

namespace {

// Collects one line per member it resets. Each line is formatted before the value is set to 0, so
// the log shows the number that was stored.
struct RangeCheck {
    std::vector<std::string> reset;
    void AtLeastZero(const std::string& name, auto& value) {
        if (value >= 0) return;
        reset.push_back(engine::Format("{0} is {1}, below 0", name, value));
        value = 0;
    }
    // With 3 worlds, 0 to 2 pass and 3 becomes 0. A count of 0 means the content can't tell how
    // many worlds there are, so just negative values are reset; otherwise a start without content
    // would wipe valid progress.
    void World(const char* name, int& value, int worldCount) {
        if (value >= 0 && (worldCount <= 0 || value < worldCount)) return;
        reset.push_back(worldCount > 0 ? engine::Format("{0} is {1}, outside the worlds 0 to {2}", name, value, worldCount - 1)
                                       : engine::Format("{0} is {1}, below 0", name, value));
        value = 0;
    }
};

}  // namespace

// Runs as the range check of SaveExtension::Override, after the stored text has been read into
// this record. The returned lines become error lines there, and an empty list means nothing was
// changed. Progress values have no upper limit here.
std::vector<std::string> PlayerData::ResetOutOfRange(int worldCount) {
    RangeCheck check;
    check.World("World", World, worldCount);
    check.World("LastWorld", LastWorld, worldCount);
    check.AtLeastZero("LevelsTotal", LevelsTotal);
    check.AtLeastZero("PlaythroughCount", PlaythroughCount);
    check.AtLeastZero("CurrentProgress", CurrentProgress);
    check.AtLeastZero("MaximumProgress", MaximumProgress);
    // The list of slots may be null. The index goes into the name, as in
    // "EvolutionSaveFiles[1].Progress", so the log tells which slot was reset.
    if (EvolutionSaveFiles)
        for (size_t i = 0; i < EvolutionSaveFiles->size(); ++i)
            check.AtLeastZero(engine::Format("EvolutionSaveFiles[{0}].Progress", i), (*EvolutionSaveFiles)[i].Progress);
    return check.reset;
}

}  // namespace Ostrel
