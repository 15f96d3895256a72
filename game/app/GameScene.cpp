/*
 * Finds, checks and builds the game scene from its layout template. Checking and building both
 * look the template up through Layout, so a missing one is reported in the same words either way.
 * The check reads the assets it is given, while the build reads whatever content is current when
 * the scene is built.
 */
#include "game/app/GameScene.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "game/framework/LayoutCheck.h"

namespace Ostrel {

namespace {

const engine::Template* Layout(const engine::Assets* assets) {
    // No assets at all is treated like a missing template, which lets BuildGameScene pass on the
    // current content unchecked.
    const engine::Template* layout = assets ? assets->Find<engine::Template>(kGameSceneLayout) : nullptr;
    if (!layout)
        engine::Log::Error(engine::Format("The game scene cannot be built: the content has no template \"{0}\" "
                                          "(file {0}.json under the content folder)",
                                          kGameSceneLayout));
    return layout;
}

}  // namespace

bool CheckGameScene(const engine::Assets& assets) {
    const engine::Template* layout = Layout(&assets);
    // Layout has already logged the cause, so no summary line follows.
    if (!layout) return false;
    std::vector<std::string> problems = FindLayoutProblems(*layout);
    for (const std::string& p : problems) engine::Log::Error(p);
    if (!problems.empty())
        engine::Log::Error(engine::Format("{0} problem(s) in the game scene layout {1}; the game does not start",
                                          problems.size(), kGameSceneLayout));
    return problems.empty();
}

void BuildGameScene(engine::Scene& scene) {
    if (const engine::Template* layout = Layout(engine::Assets::Current())) layout->InstantiateRoots(scene);
}

void RegisterGameScene() {
    // The engine parts the layout places (camera, canvas, images) come with
    // their modules' content types, registered before this.
    engine::Scene::RegisterBuilder(0, BuildGameScene);
}

}  // namespace Ostrel
