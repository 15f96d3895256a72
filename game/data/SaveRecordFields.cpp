// The stored order of the saved records. Their classes sit with the framework,
// which injects the player record; their fields name content classes
// (stages, worlds, creatures), so the order is written here, beside them.
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/framework/EvolutionSaveData.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

void EvolutionSaveData::Fields(engine::FieldVisitor& v) {
    v.Field("Progress", Progress);
    v.Field("Stage", Stage);
    v.Field("Creature", Creature);
    v.Field("UsedCreatures", UsedCreatures);
}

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

}  // namespace Ostrel
