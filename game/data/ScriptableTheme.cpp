/*
 * Lists a world's members under their content names. The chart and stage headers are included here
 * because the class header only forward-declares those two types, which keeps its includes light.
 */
#include "game/data/ScriptableTheme.h"

#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"

namespace Ostrel {

void ScriptableTheme::Fields(engine::FieldVisitor& v) {
    v.Field("Name", Name);
    v.Field("NextTheme", NextTheme);
    v.Field("LockedSprite", LockedSprite);
    v.Field("UnlockedSprite", UnlockedSprite);
    v.Field("Stages", Stages);
    v.Field("IsUnlockedOnStart", IsUnlockedOnStart);
    v.Field("EvolutionChart", EvolutionChart);
    v.Field("MapTemplate", MapTemplate);
    v.Field("CutsceneScenery", CutsceneScenery);
}

}  // namespace Ostrel
