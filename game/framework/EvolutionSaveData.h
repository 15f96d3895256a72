#pragma once
#include <memory>
#include <vector>

#include "engine/assets/Reflection.h"

namespace Ostrel {

class ScriptableStage;
class ScriptableCreature;

// The creature forms taken during a world's run. Held by shared pointer on
// purpose: the player's EvolutionProgress and a world slot's UsedCreatures
// are handed to each other as one list object (see ResetSystem), so a form
// appended through one name shows through the other.
using CreatureList = std::vector<ScriptableCreature*>;
using CreatureListPtr = std::shared_ptr<CreatureList>;

// One world's saved slot: where a run in that world starts from.
struct EvolutionSaveData {
    float Progress = 0.0f;
    ScriptableStage* Stage = nullptr;
    ScriptableCreature* Creature = nullptr;
    CreatureListPtr UsedCreatures = std::make_shared<CreatureList>();

    // Members in stored order (game/data/SaveRecordFields.cpp).
    void Fields(engine::FieldVisitor& v);
};

}  // namespace Ostrel
