#pragma once
#include <string>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FilePrefStore.h"
#include "game/app/GameModule.h"
#include "support/GameModules.h"

namespace testing_support {

// The run of a screenshot tool: the game's own content, the scene `builder`
// makes under `sceneIndex`, a save written anew (the `save` text under
// "saveKey") into --data-dir or a fresh folder under /tmp named after
// `dataPrefix`, and the game's modules; returns the run's exit code.
template <class Builder>
int RunShotScene(const engine::AppOptions& options, int sceneIndex, Builder builder, const char* dataPrefix,
                 const std::string& save) {
    Ostrel::RegisterGame();
    engine::Assets assets(options.contentDir.empty() ? engine::Assets::DefaultContentRoot() : options.contentDir);
    if (!assets.LoadContent()) return engine::ReportContent(assets);
    engine::Assets::SetCurrent(&assets);
    engine::Scene::RegisterBuilder(sceneIndex, builder);
    const std::string dataDir = DataDirOr(options.dataDir, dataPrefix);
    if (dataDir.empty()) return 1;
    engine::FilePrefStore prefs(dataDir);
    prefs.SetString("saveKey", save);
    engine::App app(options);
    GameModules modules(app);
    if (!modules.input.Open()) return 2;
    if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId))
        settings->ApplyTo(modules.physics);
    return app.Run(sceneIndex);
}

}  // namespace testing_support
