#pragma once
#include <vector>

#include "engine/scene/Object.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/screens/StageInfoNode.h"

namespace Ostrel {

class ScriptableCreature;

// One column of the evolution map: the three diet slots of one stage. Its
// icons are direct children of its root, and the columns the only children
// of the map's stages parent, so a column's sibling index is its stage index.
class EvolutionStage : public StageInfoNode {
public:
    engine::Ref<engine::Node> omnivoreIcon, herbivoreIcon, carnivoreIcon;
    std::vector<engine::Ref<EvolutionIcon>> evolutionIcons;

    void Fields(engine::FieldVisitor& v);
    const std::vector<engine::Ref<EvolutionIcon>>& EvolutionIcons() const { return evolutionIcons; }

    // Gives each slot its stage's form; a slot the stage has no form for is switched off.
    void LoadStageInfo(ScriptableStage* stageData) override;
    void SetupDataToIcon(engine::Node* evolutionObject, ScriptableCreature* creatureData);
};

}  // namespace Ostrel
