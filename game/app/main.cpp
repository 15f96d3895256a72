#include "engine/app/App.h"
#include "engine/app/AppOptions.h"
#include "engine/render/Renderer.h"
#include "game/app/GameModule.h"
#include "game/app/RenderDemo.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    Ostrel::RegisterGame();
    Ostrel::RenderDemo::Register();
    engine::App app(options);
    engine::Renderer renderer(app);  // window and GL, or the null backend when headless
    return app.Run(options.demo ? Ostrel::RenderDemo::kBuildIndex : 0);
}
