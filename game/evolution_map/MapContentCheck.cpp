/*
 * Builds the layout and its column templates in scratch scenes, compares them with the stage,
 * world and chart assets and returns each mistake as a line of text. FindMapProblems goes through
 * the builders with their columns and charts, then the worlds' own charts, the cutscene path and
 * last the tutorial hand. The helpers append to one shared list and carry on after a mistake where
 * they can, so one run can report several. Only strings leave; no node or component pointer
 * outlives its scratch scene.
 */
#include "game/evolution_map/MapContentCheck.h"

#include <algorithm>
#include <set>

#include "engine/core/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/data/ScriptableEvolutionChart.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "game/evolution_map/CreateEvolutionMapSystem.h"
#include "game/evolution_map/EvolutionStage.h"
#include "game/evolution_map/MapCutsceneSystem.h"
#include "game/evolution_map/TutorMapSystem.h"

namespace Ostrel {
namespace {

// The roots add to the same vector one after another, so the result runs in root order and is
// empty when the type does not occur.
template <class T>
std::vector<T*> AllOf(const std::vector<engine::Node*>& roots) {
    std::vector<T*> out;
    for (engine::Node* r : roots) r->GetComponentsInChildren<T>(out, true);
    return out;
}

// Find doubles as the type filter: an id whose asset is not a T gives null and is dropped.
template <class T>
std::vector<const T*> AssetsOf(const engine::Assets& assets) {
    std::vector<const T*> out;
    for (const std::string& id : assets.Ids())
        if (const T* a = assets.Find<T>(id)) out.push_back(a);
    return out;
}

// Built dormant: the column's stage component and its icons, each a direct child of its root.
void CheckColumn(const engine::Template& column, std::vector<std::string>& problems) {
    engine::Scene scratch;
    scratch.BeginBuild();
    engine::Node* root = column.Instantiate(scratch);
    auto* stage = root ? root->GetComponent<EvolutionStage>() : nullptr;
    const std::string file = column.Id() + ".json";
    // A template that gives no root lands here too. The icon checks below need the stage, so the
    // column is left at this point.
    if (!stage) {
        problems.push_back(file + ": a map column needs an EvolutionStage on its root");
        return;
    }
    if (stage->EvolutionIcons().empty()) problems.push_back(file + ": the column lists no evolutionIcons");
    // Each wrong entry adds its own line, so two misplaced icons give the same text twice.
    for (const auto& icon : stage->EvolutionIcons())
        if (!icon || icon->GetNode()->Parent() != root)
            problems.push_back(file + ": every entry of evolutionIcons must be an icon on a direct child of the root");
}

void CheckChart(const ScriptableEvolutionChart& chart, std::vector<std::string>& problems) {
    std::set<EEvolutionType> diets;
    // insert gives false in .second when the diet is already in the set, so the first row passes
    // and each further one is reported: three rows for one diet give two lines.
    for (const EvolutionsChart& row : chart.Evolutions)
        if (!diets.insert(row.CurrentEvolution).second)
            problems.push_back(engine::Format("{0}.json: a diet has two rows (value {1}); list its forms in one",
                                              chart.Id(), int(row.CurrentEvolution)));
}

void CheckBuilder(const CreateEvolutionMapSystem& map, const std::string& file, std::vector<std::string>& problems) {
    if (!map.evolutionMapTemplate) problems.push_back(file + ": CreateEvolutionMapSystem has no evolutionMapTemplate");
    if (map.stageTemplates.empty()) problems.push_back(file + ": CreateEvolutionMapSystem has no stageTemplates");
    for (const engine::Template* column : map.stageTemplates)
        if (column) CheckColumn(*column, problems);
    if (!map.evolutionCharts) {
        problems.push_back(file + ": CreateEvolutionMapSystem has no evolutionCharts, so no form could be chosen");
        return;
    }
    CheckChart(*map.evolutionCharts, problems);
}

}  // namespace

std::vector<std::string> FindMapProblems(const engine::Assets& assets, const engine::Template& layout) {
    std::vector<std::string> problems;
    const std::string file = layout.Id() + ".json";
    engine::Scene scratch;
    scratch.BeginBuild();
    std::vector<engine::Node*> roots = layout.InstantiateRoots(scratch);

    for (CreateEvolutionMapSystem* map : AllOf<CreateEvolutionMapSystem>(roots)) CheckBuilder(*map, file, problems);
    // A world's own chart is checked as the builder's is (each chart once).
    std::set<const ScriptableEvolutionChart*> charts;
    // Seeded with the charts CheckBuilder has handled, so that the insert below succeeds only for
    // a chart new to the set. A null from a builder without a chart does no harm, as null world
    // charts are filtered out first.
    for (CreateEvolutionMapSystem* map : AllOf<CreateEvolutionMapSystem>(roots)) charts.insert(map->evolutionCharts);
    for (const ScriptableTheme* world : AssetsOf<ScriptableTheme>(assets))
        if (world->EvolutionChart && charts.insert(world->EvolutionChart).second) CheckChart(*world->EvolutionChart, problems);
    for (MapCutsceneSystem* cutscene : AllOf<MapCutsceneSystem>(roots)) {
        const int points = int(cutscene->pointTransforms.size());
        if (points == 0) problems.push_back(file + ": MapCutsceneSystem has no pointTransforms, so nothing walks");
        // The cutscene starts at point TrackIndex - 1, so with 5 points an index of 5 passes (5 -
        // 1 = 4, the last point) and 6 is reported.
        for (const ScriptableStage* stage : AssetsOf<ScriptableStage>(assets))
            if (stage->MapData.TrackIndex - 1 >= points)
                problems.push_back(engine::Format(
                    "{0}.json: MapData/TrackIndex {1} lies beyond the cutscene's {2} path points ({3})", stage->Id(),
                    stage->MapData.TrackIndex, points, file));
    }
    for (TutorMapSystem* tutor : AllOf<TutorMapSystem>(roots)) {
        if (!tutor->tutorStage) continue;
        for (const ScriptableTheme* world : AssetsOf<ScriptableTheme>(assets)) {
            const auto& stages = world->Stages;
            // Only worlds that hold the tutorial stage matter, and the hand's column is counted
            // against that world's own stages.
            if (std::find(stages.begin(), stages.end(), tutor->tutorStage) == stages.end()) continue;
            if (tutor->stageHandIndex < 0 || tutor->stageHandIndex >= int(stages.size()) || tutor->stageHandIconIndex < 0 ||
                tutor->stageHandIconIndex > 2)  // a column has its three diet slots
                problems.push_back(engine::Format(
                    "{0}: TutorMapSystem's hand (column {1}, slot {2}) is not on {3}'s map of {4} stages", file,
                    tutor->stageHandIndex, tutor->stageHandIconIndex, world->Id(), stages.size()));
        }
    }
    return problems;
}

}  // namespace Ostrel
