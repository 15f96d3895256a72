/*
 * Hands the members of the player record to a field visitor, one call per member and in a fixed
 * order. The text given with a member is the name the visitor knows it by, so it has to stay the
 * same for stored values to find their member again.
 */
#include "game/data/PlayerData.h"

#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"

namespace Ostrel {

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
