/*
 * Turns the player record into a map: collects the evolution types the player's type can reach,
 * instantiates the columns, then joins the taken forms and opens the next column. The steps share
 * evolutionObjects, the taken forms in column order; its last entry is both where the branching
 * lines start and the target of the camera scroll. Taps on icons and on the card meet in
 * OnEvolutionSelected, which saves the choice and changes the game state. Finishing a world is
 * handled while its map is being built.
 */
#include "game/evolution_map/CreateEvolutionMapSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/signals/Signals.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "game/evolution_map/EvolutionMap.h"
#include "game/evolution_map/EvolutionMapCard.h"
#include "game/evolution_map/EvolutionStage.h"
#include "game/evolution_map/LineRendererController.h"
#include "game/evolution_map/MapMarkers.h"
#include "game/evolution_map/MapSignals.h"
#include "game/evolution_map/MapTweens.h"
#include "game/evolution_map/RestartToMenu.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"
#include "game/screens/ResultsScreenUI.h"
#include "game/shared/WorldList.h"
#include "game/shared/Fading.h"

namespace Ostrel {

void CreateEvolutionMapSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("evolutionMapTemplate", evolutionMapTemplate);
    v.Field("stageTemplates", stageTemplates);
    v.Field("lineTemplate", lineTemplate);
    v.Field("completeFov", completeFov);
    v.Colour("lineActiveColor", lineActiveColor);
    v.Colour("lineInactiveColor", lineInactiveColor);
    v.Field("stageSpawnPos", stageSpawnPos);
    v.Field("stageSpawnOffset", stageSpawnOffset);
    v.Field("evolutionCharts", evolutionCharts);
    v.Field("completionCamera", completionCamera);
    v.Field("evolutionMapVirtualCamera", evolutionMapVirtualCamera);
    v.Colour("iconNextStageColor", iconNextStageColor);
    v.Field("activeSize", activeSize);
    v.Field("randomSizes", randomSizes);
}

// Needs a player, unlike Chart and MapTemplate, which check for one. The result is a zero-based
// column index: if CurrentStage is the third entry of Stages, it returns 2.
int CreateEvolutionMapSystem::GetProgress() const {
    if (!player->CurrentWorld) return 0;
    const auto& stages = player->CurrentWorld->Stages;
    auto at = std::find(stages.begin(), stages.end(), player->CurrentStage);
    return at == stages.end() ? 0 : int(at - stages.begin());
}

// May return null when neither source is set; OnInit then leaves the dictionary empty.
const ScriptableEvolutionChart* CreateEvolutionMapSystem::Chart() const {
    const ScriptableTheme* world = player ? player->CurrentWorld : nullptr;
    return world && world->EvolutionChart ? world->EvolutionChart : evolutionCharts;
}

const engine::Template* CreateEvolutionMapSystem::MapTemplate() const {
    const ScriptableTheme* world = player ? player->CurrentWorld : nullptr;
    return world && world->MapTemplate ? world->MapTemplate : evolutionMapTemplate;
}

void CreateEvolutionMapSystem::OnInit() {
    evolutionDictionary.clear();
    engine::Node* playerNode = game->PlayerTransform.Get();
    BrainComponent* brain = playerNode ? playerNode->GetComponent<BrainComponent>() : nullptr;
    const ScriptableEvolutionChart* chart = Chart();
    if (brain && chart) {
        for (const EvolutionsChart& row : chart->Evolutions) {
            // Several rows may match the player's type, and their targets add up. With no matching
            // row, BuildProgressLine locks the whole next column again.
            if (row.CurrentEvolution != brain->Type) continue;
            // A class listed twice is taken once, not refused.
            for (EEvolutionType to : row.MutatableEvolution) evolutionDictionary.emplace(to, true);
        }
    }
    // Creation fills evolutionObjects and sets evolutionMap, and the line building reads both. In
    // the other order it would find no taken forms and return at once.
    CreateEvolutionMap();
    BuildProgressLine();

    engine::Ref<engine::VirtualCamera> zoomed = completionCamera;
    // The newest taken form, or an empty ref when there is none. It is captured by value because
    // the callback runs after this method has returned.
    engine::Ref<engine::Node> current = evolutionObjects.empty() ? engine::Ref<engine::Node>() : evolutionObjects.back();
    float fov = completeFov;
    auto sequence = engine::Tween::Sequence();
    sequence.AppendCallback([] { if (Fading* f = Fading::i.Get()) f->FadeIn(); });
    // Without a camera an interval of the same length takes the zoom's place, so the scroll signal
    // still comes after 1.0 + 0.65 = 1.65 seconds.
    if (engine::VirtualCamera* camera = zoomed.Get())
        sequence.Append(ZoomTo(camera, fov, kZoomSeconds));
    else
        sequence.AppendInterval(kZoomSeconds);
    sequence.AppendInterval(kIntroPause);
    sequence.AppendCallback([current] { engine::Signals::Get<ActivateCameraScrollSignal>().Dispatch(current.Get()); });
    sequence.AppendCallback([] { if (Fading* f = Fading::i.Get()) f->FadeOut(); });
    sequence.SetTarget(static_cast<engine::Component*>(this));
}

// A map without its template or parents throws, while a missing world or an empty template list
// returns early and leaves just the bare map root.
void CreateEvolutionMapSystem::CreateEvolutionMap() {
    engine::Scene& scene = GetNode()->GetScene();
    const engine::Template* mapTemplate = MapTemplate();
    if (!mapTemplate) throw std::runtime_error("CreateEvolutionMapSystem: no evolutionMapTemplate");
    engine::Node* mapNode = engine::Instantiate(*mapTemplate);
    evolutionMap = mapNode->GetComponent<EvolutionMap>();
    if (!evolutionMap || !evolutionMap->StagesParent() || !evolutionMap->LineRendersParent())
        throw std::runtime_error("CreateEvolutionMapSystem: the map template needs an EvolutionMap with both parents");
    evolutionMapCard = scene.FindFirst<EvolutionMapCard>();
    // The card hands over the icon it sits on, which has already had its first tap, so this
    // normally leads straight to the choosing half of OnEvolutionSelected.
    if (EvolutionMapCard* card = evolutionMapCard.Get())
        listeners.push_back(card->OnChooseClicked.Subscribe([this](EvolutionIcon* icon) { OnEvolutionSelected(icon); }));
    if (stageTemplates.empty() || !player->CurrentWorld) return;

    const CreatureList& taken = *player->EvolutionProgress;
    // A form taken in an earlier stage may be offered again later in the
    // world: only the columns up to the current stage hold taken forms.
    const int progress = GetProgress();
    glm::vec3 at = stageSpawnPos;
    // k picks the template and wraps round, while column keeps counting: 2 templates and 5 stages
    // give templates 0, 1, 0, 1, 0 for columns 0 to 4.
    size_t k = 0;
    int column = 0;
    for (ScriptableStage* stage : player->CurrentWorld->Stages) {
        const engine::Template* columnTemplate = stageTemplates[k];
        engine::Node* node = engine::Instantiate(*columnTemplate, evolutionMap->StagesParent(), at, glm::quat(1, 0, 0, 0));
        node->SetName("Stage " + std::to_string(stage ? stage->Stage : column));
        EvolutionStage* evolutionStage = node->GetComponent<EvolutionStage>();
        if (!evolutionStage) throw std::runtime_error("CreateEvolutionMapSystem: a column template has no EvolutionStage");
        // Has to run before the icon loop: it gives the icons their creatures and switches off
        // slots without a form, and the isTaken test reads both.
        evolutionStage->LoadStageInfo(stage);
        game->MapStages.push_back(evolutionStage);
        for (const auto& ref : evolutionStage->EvolutionIcons()) {
            EvolutionIcon* icon = ref.Get();
            if (!icon) continue;
            ScriptableCreature* creature = icon->GetCreature();
            // With progress 2, a creature from the taken list counts as taken in columns 0 to 2,
            // but the same creature in column 3 is shown locked.
            bool isTaken = column <= progress && creature && icon->GetNode()->ActiveSelf() &&
                           std::find(taken.begin(), taken.end(), creature) != taken.end();
            if (isTaken) {
                evolutionObjects.push_back(icon->GetNode());
                icon->SelectStatusIcon(true);
            } else {
                icon->LockStatusIcon(true);
            }
            // The drift fixes its end point from the icon's position at this moment, so the column
            // must already stand in its place.
            icon->Animate();
            // An empty list keeps the template's scale. BuildProgressLine later replaces this
            // scale with activeSize on the reachable forms.
            if (!randomSizes.empty())
                icon->GetNode()->SetLocalScale(randomSizes[size_t(engine::Random::Range(0, int(randomSizes.size())))]);
        }
        at += stageSpawnOffset;
        k = k + 1 < stageTemplates.size() ? k + 1 : 0;
        ++column;
    }

    if (screen)
        if (engine::Button* restart = screen->RestartButton()) restart->GetNode()->SetActive(false);
    // The stage's own flag and its place must agree: in a world of 8 stages the index has to be 7.
    if (player->CurrentStage && player->CurrentStage->IsFinal &&
        progress >= int(player->CurrentWorld->Stages.size()) - 1)
        FinishWorld();
}

// Works with two indices that can differ: LastWorld picks the record to reset, and World is the
// only world whose completion unlocks another. Finishing an earlier world again therefore stops
// after the reset.
void CreateEvolutionMapSystem::FinishWorld() {
    WorldList* worlds = GetNode()->GetScene().FindFirst<WorldList>();
    if (!worlds) {
        engine::Log::Error("CreateEvolutionMapSystem: no world list in the scene, the next world stays locked");
        return;
    }
    const auto& worldsArray = worlds->GetWorlds();
    auto& records = player->EvolutionSaveFiles;
    int last = player->LastWorld;
    // The index is checked against both lists because their lengths can differ.
    if (records && last >= 0 && last < int(records->size()) && last < int(worldsArray.size())) {
        // The finished world starts over from its own starting record, with a
        // list of taken forms of its own (not shared with the default).
        (*records)[size_t(last)] = worlds->StartingRecord(last);
    } else {
        engine::Log::Error(engine::Format("CreateEvolutionMapSystem: no starting record for world {0}", last));
    }
    int world = player->World;
    bool furthest = world >= 0 && world < int(worldsArray.size()) && player->CurrentWorld == worldsArray[size_t(world)];
    if (!furthest) {
        engine::Log::Info("Can't add progress for this world!");
        return;
    }
    int lastIndex = int(worldsArray.size()) - 1;
    // With 5 worlds lastIndex is 4, so finishing world 4 sets this and finishing world 2 does not.
    // The button's callback holds a copy, so the change to player->World below does not affect it.
    bool everyWorldDone = world >= lastIndex;
    // After the last world the control first shows every stage of the game
    // (the results list), whose own button starts the new playthrough.
    if (screen)
        if (engine::Button* restart = screen->RestartButton())
            listeners.push_back(restart->onClick.Subscribe([everyWorldDone] {
                if (everyWorldDone)
                    Bootstrap::ChangeGameState(EGamestate::ResultsTree);
                else
                    RestartToMenu();
            }));
    if (everyWorldDone) listeners.push_back(ResultsScreenUI::OnRestartRequested.Subscribe([] { RestartToMenu(); }));
    if (world < lastIndex) {
        if (screen) screen->ActivateRestartButton(false);
        engine::Log::Info("Have extra world! World: " + std::to_string(world));
    } else if (screen) {
        screen->ActivateRestartButton(true);
    }
    // The clamp keeps the index inside the list: of 5 worlds, 2 becomes 3 and 4 stays 4. Both
    // indices move before the save so that it can record them.
    player->World = std::min(world + 1, lastIndex);
    player->LastWorld = player->World;
    Bootstrap::SaveGame();
    if (world < lastIndex) OnWorldUnlocked.Raise(player->World);
    engine::Log::Info("Adding world progress!");
}

// The line is stored on the icon at its far end. That must happen before ClickedStatusIcon, which
// fades the stored line to the given colour and would otherwise not reach this one.
void CreateEvolutionMapSystem::DrawLine(engine::Node* from, EvolutionIcon* to, glm::vec4 color) {
    if (!lineTemplate) return;
    engine::Node* lineNode = engine::Instantiate(*lineTemplate, evolutionMap->LineRendersParent());
    auto* controller = lineNode->GetComponent<LineRendererController>();
    if (!controller) return;
    controller->SetPoints({engine::Ref<engine::Node>(from), engine::Ref<engine::Node>(to->GetNode())});
    to->SetLineRenderer(controller->LineRenderer());
    to->ClickedStatusIcon(false, color);
}

// Each taken form but the last is joined to the one after it, and the last branches into the next
// column: 3 taken forms give 2 active lines, plus an inactive one per reachable form.
void CreateEvolutionMapSystem::BuildProgressLine() {
    if (evolutionObjects.empty()) return;
    engine::Node* last = evolutionObjects.back().Get();
    for (size_t n = 0; n < evolutionObjects.size(); ++n) {
        engine::Node* e = evolutionObjects[n].Get();
        if (!e) continue;
        // The final entry is last itself, so a node that differs from it has a successor and n + 1
        // stays in range.
        if (e != last) {
            if (engine::Node* f = evolutionObjects[n + 1].Get())
                if (auto* icon = f->GetComponent<EvolutionIcon>()) DrawLine(e, icon, lineActiveColor);
            continue;
        }
        engine::Node* parent = e->Parent();
        // The column's sibling index serves as the stage index. With 5 stages, s = 3 opens column
        // 4, while s = 4 gives 5 > 4 and there is nothing left to open.
        int s = e->Parent() ? parent->SiblingIndex() : 0;
        int stages = player->CurrentWorld ? int(player->CurrentWorld->Stages.size()) : 0;
        if (!parent || !parent->Parent() || s + 1 > stages - 1) continue;
        engine::Node* nextColumn = parent->Parent()->GetChild(s + 1);
        EvolutionStage* next = nextColumn ? nextColumn->GetComponent<EvolutionStage>() : nullptr;
        if (!next) continue;
        for (const auto& ref : next->EvolutionIcons()) {
            EvolutionIcon* icon = ref.Get();
            if (!icon) continue;
            // Lifts the lock set by CreateEvolutionMap; types missing from the dictionary are
            // locked again below.
            icon->LockStatusIcon(false);
            if (!icon->GetNode()->ActiveInHierarchy()) continue;
            ScriptableCreature* creature = icon->GetCreature();
            if (creature && creature->Silhouette) icon->SetupIcon(creature->Silhouette->Sprite(), iconNextStageColor);
            if (!evolutionDictionary.count(icon->Type())) {
                icon->LockStatusIcon(true);
                continue;
            }
            // Locked icons never get this far, so tapping one selects nothing.
            listeners.push_back(icon->clickAction.Subscribe([this](EvolutionIcon* i) { OnEvolutionSelected(i); }));
            DrawLine(last, icon, lineInactiveColor);
            icon->GetNode()->SetLocalScale(activeSize);
        }
    }
}

// The icon's inspected overlay decides the branch: hidden means inspect, shown means choose.
// isSelectedNewEvolution is not reset in this class, so one choice is accepted and later taps are
// ignored.
void CreateEvolutionMapSystem::OnEvolutionSelected(EvolutionIcon* evolutionIcon) {
    if (isSelectedNewEvolution || !evolutionIcon) return;
    if (!evolutionIcon->IsClicked()) {
        // Keeps a single icon inspected: the previous one loses its overlay and its line fades
        // back to the inactive colour.
        if (EvolutionIcon* previous = clicked.Get()) previous->ClickedStatusIcon(false, lineInactiveColor);
        clicked = evolutionIcon;
        evolutionIcon->ClickedStatusIcon(true, lineActiveColor);
        if (EvolutionMapCard* card = evolutionMapCard.Get()) card->UpdateInformation(evolutionIcon);
        FocusCamera(evolutionIcon->GetNode());
        return;
    }
    if (!player->mapTutorIsCompleted) engine::Signals::Get<TutorCloseSignal>().Dispatch();
    isSelectedNewEvolution = true;
    evolutionIcon->SelectStatusIcon(true);
    ScriptableCreature* creature = evolutionIcon->GetCreature();
    // Replaces the tinted silhouette with the form's own picture; white leaves the sprite's
    // colours as they are.
    if (creature && creature->Sprite) evolutionIcon->SetupIcon(creature->Sprite->Sprite(), glm::vec4(1.0f));
    player->LevelsTotal += 1;
    // The record moves on before SaveGame, OnFormChosen and the state change, so all of them come
    // after the new stage and creature are set.
    if (player->CurrentStage) player->CurrentStage = player->CurrentStage->NextStage;
    player->PlayerCreature = creature;
    player->CurrentProgress = 0.0f;
    player->MaximumProgress = 0.0f;
    FocusCamera(evolutionIcon->GetNode());
    if (engine::VirtualCamera* camera = evolutionMapVirtualCamera.Get()) ZoomTo(camera, kChosenFov, kChosenZoomSeconds);
    Bootstrap::SaveGame();
    OnFormChosen.Raise(creature);
    Bootstrap::ChangeGameState(EGamestate::MapCutscene);
}

void CreateEvolutionMapSystem::FocusCamera(engine::Node* targetTransform) {
    if (!targetTransform) return;
    auto* target = targetTransform->GetScene().FindFirst<CameraTargetPointComponent>();
    if (!target) return;
    engine::Node* t = target->GetNode();
    // The local position is read back after the world position is set, so x and y are the icon's
    // place in the parent's space. Replacing only z then holds the point at kFocusDepth.
    t->SetPosition(targetTransform->Position());
    glm::vec3 local = t->LocalPosition();
    t->SetLocalPosition({local.x, local.y, kFocusDepth});
}

}  // namespace Ostrel
