/*
 * Runs the map content check on small layouts built from JSON text, then on the game's real scene.
 * Helper functions write the scene nodes of single map systems as JSON; these are joined into one
 * layout, resolved in a fresh registry and handed to FindMapProblems. The table test expects one
 * named problem for each broken layout and none for the sound one.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "game/app/GameModule.h"
#include "game/evolution_map/MapContentCheck.h"
#include "support/ContentErrors.h"
#include "support/GameContent.h"

using namespace Ostrel;

namespace {

// A layout with the map's systems, and the content they name, in a registry
// of its own; `systems` are the children of one state setup.
std::vector<std::string> ProblemsOf(const std::string& systems, const std::string& stageTrack = "1") {
    RegisterGame();
    engine::Assets assets("unused");
    assets.AddText("column/good", R"({"type": "Template", "name": "Column",
        "components": [{"type": "EvolutionStage", "evolutionIcons": [{"path": "Icon", "type": "EvolutionIcon"}]}],
        "children": [{"name": "Icon", "components": [{"type": "EvolutionIcon"}]}]})");
    assets.AddText("column/bare", R"({"type": "Template", "name": "Column"})");
    // The icon sits under Slot, two levels below the column's root, so its path resolves but it is
    // no direct child.
    assets.AddText("column/deep", R"({"type": "Template", "name": "Column",
        "components": [{"type": "EvolutionStage", "evolutionIcons": [{"path": "Slot/Icon", "type": "EvolutionIcon"}]}],
        "children": [{"name": "Slot", "children": [{"name": "Icon", "components": [{"type": "EvolutionIcon"}]}]}]})");
    assets.AddText("map", R"({"type": "Template", "name": "Map"})");
    assets.AddText("chart/good", R"({"type": "ScriptableEvolutionChart", "Evolutions": [
        {"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Herbivorous"]}]})");
    assets.AddText("chart/twice", R"({"type": "ScriptableEvolutionChart", "Evolutions": [
        {"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Herbivorous"]},
        {"CurrentEvolution": "Omnivore", "MutatableEvolution": ["Carnivorous"]}]})");
    // The track is pasted in without quotes and so becomes a JSON number. Only stages/a varies;
    // stages/b stays at 2, which a path of two points still accepts, so a track of 3 gives one
    // problem and not two.
    assets.AddText("stages/a", R"({"type": "ScriptableStage", "MapData": {"TrackIndex": )" + stageTrack + "}}");
    assets.AddText("stages/b", R"({"type": "ScriptableStage", "MapData": {"TrackIndex": 2}})");
    assets.AddText("worlds/w", R"({"type": "ScriptableTheme", "Stages": ["stages/a", "stages/b"]})");
    // The text lands between the brackets of a children list, so several systems must be joined
    // with commas by the caller.
    assets.AddText("layout", R"({"type": "Template", "name": "Scene", "children": [
        {"name": "P1"}, {"name": "P2"}, {"name": "States", "children": [{"name": "Completed", "children": [)" +
                                 systems + "]}]}]}");
    // The broken layouts must resolve without errors too: the mistakes tested are ones that
    // loading lets through.
    EXPECT_TRUE(assets.Resolve()) << testing_support::ErrorsOf(assets);
    return FindMapProblems(assets, *assets.Find<engine::Template>("layout"));
}

// Both arguments are raw JSON: ids bring their own quotes, which lets a caller pass null as the
// chart.
std::string Builder(const std::string& columns, const std::string& chart) {
    return R"({"name": "Map", "components": [{"type": "CreateEvolutionMapSystem", "evolutionMapTemplate": "map",
        "stageTemplates": [)" + columns + R"(], "evolutionCharts": )" + chart + "}]}";
}
const std::string kCutscene =
    R"({"name": "Cutscene", "components": [{"type": "MapCutsceneSystem", "pointTransforms": ["P1", "P2"]}]})";
// Columns count from 0: the world has two stages, so column 1 is accepted and column 2 is
// reported.
std::string Tutor(int column, int slot) {
    return R"({"name": "Tutor", "components": [{"type": "TutorMapSystem", "tutorStage": "stages/a", "stageHandIndex": )" +
           std::to_string(column) + R"(, "stageHandIconIndex": )" + std::to_string(slot) + "}]}";
}

TEST(MapContentCheck, EachMistakeIsNamedWithItsFile) {
    struct Case {
        const char* name;
        std::string systems;
        std::string track;
        std::string expected;  // part of the one problem; empty: clean
    };
    // The sound builder serves the clean row only; a broken row holds just the system at fault, as
    // absent systems raise no problem of their own.
    const std::string good = Builder(R"("column/good")", R"("chart/good")");
    const Case cases[] = {
        {"clean", good + "," + kCutscene + "," + Tutor(1, 1), "1", ""},
        {"no chart", Builder(R"("column/good")", "null"), "1", "layout.json: CreateEvolutionMapSystem has no evolutionCharts"},
        {"column without stage", Builder(R"("column/bare")", R"("chart/good")"), "1", "column/bare.json: a map column needs an EvolutionStage"},
        {"icon not a direct child", Builder(R"("column/deep")", R"("chart/good")"), "1", "column/deep.json: every entry of evolutionIcons"},
        {"diet twice in the chart", Builder(R"("column/good")", R"("chart/twice")"), "1", "chart/twice.json: a diet has two rows"},
        {"point beyond the path", kCutscene, "3", "stages/a.json: MapData/TrackIndex 3 lies beyond the cutscene's 2 path points"},
        {"hand beyond the map", Tutor(2, 1), "1", "TutorMapSystem's hand (column 2, slot 1) is not on worlds/w's map of 2 stages"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems = ProblemsOf(c.systems, c.track);
        if (c.expected.empty()) {
            EXPECT_TRUE(problems.empty()) << c.name << ": " << (problems.empty() ? "" : problems.front());
            continue;
        }
        // Exactly one problem, so a mistake reported twice fails as well. The assertion also ends
        // the test before front() could be called on an empty list.
        ASSERT_EQ(problems.size(), 1u) << c.name << (problems.empty() ? "" : ": " + problems.front());
        EXPECT_NE(problems.front().find(c.expected), std::string::npos) << c.name << ": " << problems.front();
    }
}

// Comparing with an empty list, not just testing for emptiness, makes a failure print the problems
// found.
TEST(MapContentCheck, TheGamesOwnMapIsClean) {
    engine::Assets& assets = testing_support::GameContent();
    EXPECT_EQ(FindMapProblems(assets, *assets.Find<engine::Template>("scenes/game")), std::vector<std::string>{});
}

}  // namespace
