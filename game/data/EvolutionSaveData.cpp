#include "game/data/EvolutionSaveData.h"

#include "game/data/ScriptableStage.h"

namespace Ostrel {

void EvolutionSaveData::Fields(engine::FieldVisitor& v) {
    v.Field("Progress", Progress);
    v.Field("Stage", Stage);
    v.Field("Creature", Creature);
    v.Field("UsedCreatures", UsedCreatures);
}

}  // namespace Ostrel
