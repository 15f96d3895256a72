#include "game/app/GameContentCheck.h"

#include "engine/core/Log.h"
#include "game/app/GameScene.h"
#include "game/creatures/CreatureTemplateCheck.h"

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

}  // namespace

bool CheckGameContent(const engine::Assets& assets, bool withGameScene) {
    const bool scene = !withGameScene || CheckGameScene(assets);
    const bool creatures = CheckCreatureTemplates(assets);
    return scene && creatures;
}

}  // namespace Ostrel
