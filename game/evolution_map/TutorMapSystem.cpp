/*
 * Puts the tutorial hand on one map icon when the current stage is the tutorial's and it is not
 * yet completed, and hides it on TutorCloseSignal. OnInit reads game->MapStages, so the columns
 * must be in that list before it runs. The listener is added only once a hand exists.
 */
#include "game/evolution_map/TutorMapSystem.h"

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/signals/Signals.h"
#include "engine/tween/Tween.h"
#include "game/data/ScriptableStage.h"
#include "game/evolution_map/EvolutionStage.h"
#include "game/evolution_map/MapSignals.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

void TutorMapSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("handTemplate", handTemplate);
    v.Field("tutorStage", tutorStage);
    v.Field("stageHandIndex", stageHandIndex);
    v.Field("stageHandIconIndex", stageHandIconIndex);
}

void TutorMapSystem::OnInit() {
    if (player->mapTutorIsCompleted || !tutorStage || player->CurrentStage != tutorStage || !handTemplate) return;
    const auto& stages = game->MapStages;
    // Both indexes count from 0 and are checked before use, so a missing column, slot or icon ends
    // in the log line below, with no hand and no listener.
    EvolutionStage* column = stageHandIndex >= 0 && stageHandIndex < int(stages.size())
                                 ? stages[size_t(stageHandIndex)].Get() : nullptr;
    EvolutionIcon* icon = nullptr;
    if (column && stageHandIconIndex >= 0 && stageHandIconIndex < int(column->EvolutionIcons().size()))
        icon = column->EvolutionIcons()[size_t(stageHandIconIndex)].Get();
    if (!icon) {
        engine::Log::Error(engine::Format("TutorMapSystem: the map has no icon {0} in column {1} for the hand",
                                          stageHandIconIndex, stageHandIndex));
        return;
    }
    engine::Node* hand = engine::Instantiate(*handTemplate, icon->GetNode());
    handObj = hand;
    engine::Tween::ScaleLocal(hand, glm::vec3(1.2f), 1.0f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);
    closeListener = engine::Signals::Get<TutorCloseSignal>().AddListener([this] { CloseTutor(); }, 0);
}

// Completion is recorded here and not when the hand appears, so until then OnInit can show the
// hand again on the same stage.
void TutorMapSystem::CloseTutor() {
    player->mapTutorIsCompleted = true;
    if (engine::Node* hand = handObj.Get()) hand->SetActive(false);
}

}  // namespace Ostrel
