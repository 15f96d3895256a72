/*
 * Gathers the content checks into one verdict. Each check collects its whole list of problems and
 * logs it before failing, so one run shows everything there is to mend. CheckMap passes when the
 * layout is missing and relies on CheckGameScene, which runs under the same condition, to fail for
 * it.
 */
#include "game/app/GameContentCheck.h"

#include "engine/core/Log.h"
#include "game/app/GameScene.h"
#include "game/creatures/CreatureTemplateCheck.h"
#include "game/evolution_map/MapContentCheck.h"

namespace Ostrel {
namespace {

bool CheckCreatureTemplates(const engine::Assets& assets) {
    const std::vector<std::string> problems = FindCreatureTemplateProblems(assets);
    for (const std::string& p : problems) engine::Log::Error(p);
    if (!problems.empty())
        engine::Log::Error(engine::Format("{0} problem(s) in the creature templates ({1}); the game does not start",
                                          problems.size(), kCreatureTemplateFolder));
    return problems.empty();
}

bool CheckMap(const engine::Assets& assets) {
    const auto* layout = assets.Find<engine::Template>(kGameSceneLayout);
    if (!layout) return true;  // the scene check names a missing layout
    const std::vector<std::string> problems = FindMapProblems(assets, *layout);
    for (const std::string& p : problems) engine::Log::Error(p);
    if (!problems.empty())
        engine::Log::Error(engine::Format("{0} problem(s) in the evolution map's content; the game does not start",
                                          problems.size()));
    return problems.empty();
}

}  // namespace

bool CheckGameContent(const engine::Assets& assets, bool withGameScene) {
    // Each result goes into its own variable because chaining the calls with && would stop at the
    // first failure and hide the later reports. Without the game scene, the scene and map checks
    // count as passed.
    const bool scene = !withGameScene || CheckGameScene(assets);
    const bool creatures = CheckCreatureTemplates(assets);
    const bool map = !withGameScene || CheckMap(assets);
    return scene && creatures && map;
}

}  // namespace Ostrel
