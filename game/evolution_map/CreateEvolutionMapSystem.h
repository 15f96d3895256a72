#pragma once
#include <glm/glm.hpp>
#include <map>
#include <vector>

#include "engine/assets/Template.h"
#include "engine/camera/VirtualCamera.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/data/EEvolutionType.h"
#include "game/evolution_map/EvolutionMap.h"
#include "game/framework/GameSystemCapabilities.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/screens/CompletedScreenUI.h"

namespace Ostrel {

class EvolutionIcon;
class EvolutionMapCard;
class EvolutionStage;
class ScriptableCreature;
class ScriptableEvolutionChart;

// Builds the evolution map of the current world when a stage is completed:
// one column per stage, the forms already taken highlighted and joined, the
// next stage's reachable forms tappable. A first tap inspects a form (the
// card moves onto it), a second tap, or a tap on the card, chooses it: the
// player record moves on to the next stage with that form and the map
// cutscene starts. After a world's last stage the next world is unlocked and
// the completed screen offers its restart control.
class CreateEvolutionMapSystem : public GameSystemWithScreen<CompletedScreenUI>, public IIniting {
public:
    static constexpr float kZoomSeconds = 1.0f, kIntroPause = 0.65f;
    static constexpr float kChosenFov = 25.0f, kChosenZoomSeconds = 2.0f;
    static constexpr float kFocusDepth = -30.0f;
    // The player chose the next form on the map (raised with that form).
    static inline engine::Event<ScriptableCreature*> OnFormChosen;
    // Finishing the furthest world opened the next one (raised with its number).
    static inline engine::Event<int> OnWorldUnlocked;

    const engine::Template* evolutionMapTemplate = nullptr;
    std::vector<const engine::Template*> stageTemplates;  // columns, used in turn
    const engine::Template* lineTemplate = nullptr;
    float completeFov = 40.0f;
    glm::vec4 lineActiveColor{1.0f};
    glm::vec4 lineInactiveColor{1.0f, 1.0f, 1.0f, 0.4f};
    glm::vec3 stageSpawnPos{0.0f};
    glm::vec3 stageSpawnOffset{4.0f, 0.0f, 0.0f};
    const ScriptableEvolutionChart* evolutionCharts = nullptr;  // a world without its own chart uses this
    engine::Ref<engine::VirtualCamera> completionCamera;
    engine::Ref<engine::VirtualCamera> evolutionMapVirtualCamera;
    glm::vec4 iconNextStageColor{0.19f, 0.19f, 0.25f, 0.8f};
    glm::vec3 activeSize{1.2f};
    std::vector<glm::vec3> randomSizes;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;

    void CreateEvolutionMap();
    void BuildProgressLine();
    void OnEvolutionSelected(EvolutionIcon* evolutionIcon);
    static void FocusCamera(engine::Node* targetTransform);

    // The current world's own chart and map scenery, else the builder's.
    const ScriptableEvolutionChart* Chart() const;
    const engine::Template* MapTemplate() const;

    // The position of the current stage in the current world (0 when it is not there).
    int GetProgress() const;

    // What the map shows (tests, tools).
    EvolutionMap* Map() const { return evolutionMap.Get(); }
    const std::vector<engine::Ref<engine::Node>>& TakenForms() const { return evolutionObjects; }
    bool CanEvolveInto(EEvolutionType type) const { return evolutionDictionary.count(type) != 0; }
    bool IsSelectedNewEvolution() const { return isSelectedNewEvolution; }

private:
    void DrawLine(engine::Node* from, EvolutionIcon* to, glm::vec4 color);
    void FinishWorld();

    bool isSelectedNewEvolution = false;
    engine::Ref<EvolutionIcon> clicked;
    engine::Ref<EvolutionMap> evolutionMap;
    engine::Ref<EvolutionMapCard> evolutionMapCard;
    std::map<EEvolutionType, bool> evolutionDictionary;
    std::vector<engine::Ref<engine::Node>> evolutionObjects;
    std::vector<engine::Subscription> listeners;
};

}  // namespace Ostrel
