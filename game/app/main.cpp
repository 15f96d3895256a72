#include "engine/app/App.h"
#include "engine/app/AppOptions.h"
#include "engine/assets/Assets.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/FilePrefStore.h"
#include "game/app/GameModule.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    Ostrel::RegisterGame();
    // All content loads before the first frame; broken content stops the start
    // with its messages, and --validate only reports.
    engine::Assets assets(options.contentDir.empty() ? engine::Assets::DefaultContentRoot() : options.contentDir);
    if (!assets.LoadContent() || options.validate) return engine::ReportContent(assets);
    engine::FilePrefStore prefs(engine::ResolveDataDirectory(options.dataDir));
    engine::App app(options);
    return app.Run(0);
}
