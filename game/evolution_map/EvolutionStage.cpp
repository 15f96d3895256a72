/*
 * Pairs the three diet slots of a column with the matching creatures of its stage and passes each
 * creature on to the slot's icon.
 */
#include "game/evolution_map/EvolutionStage.h"

#include "engine/scene/Node.h"
#include "game/data/ScriptableStage.h"

namespace Ostrel {

void EvolutionStage::Fields(engine::FieldVisitor& v) {
    v.Field("omnivoreIcon", omnivoreIcon);
    v.Field("herbivoreIcon", herbivoreIcon);
    v.Field("carnivoreIcon", carnivoreIcon);
    v.Field("evolutionIcons", evolutionIcons);
}

void EvolutionStage::LoadStageInfo(ScriptableStage* stageData) {
    // Without stage data the slots stay as the template set them, none switched off.
    if (!stageData) return;
    const std::pair<engine::Node*, ScriptableCreature*> slots[] = {{omnivoreIcon.Get(), stageData->Omnivore},
                                                                    {herbivoreIcon.Get(), stageData->Herbivore},
                                                                    {carnivoreIcon.Get(), stageData->Carnivore}};
    for (auto [slot, creature] : slots) {
        if (!slot) continue;
        if (creature)
            SetupDataToIcon(slot, creature);
        else
            slot->SetActive(false);
    }
}

// Does nothing when the node is null or carries no EvolutionIcon, so a slot without one stays
// active but gets no creature.
void EvolutionStage::SetupDataToIcon(engine::Node* evolutionObject, ScriptableCreature* creatureData) {
    if (EvolutionIcon* icon = evolutionObject ? evolutionObject->GetComponent<EvolutionIcon>() : nullptr)
        icon->SetupData(creatureData);
}

}  // namespace Ostrel
