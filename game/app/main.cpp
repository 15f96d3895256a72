#include "engine/app/App.h"
#include "engine/app/AppOptions.h"
#include "engine/input/InputModule.h"
#include "engine/ui/UiModule.h"
#include "game/app/GameModule.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    Ostrel::RegisterGame();
    engine::App app(options);
    engine::InputModule input(app);  // before the UI: both act in the input phase
    if (!input.Open()) return 2;
    engine::UiModule ui(app);
    return app.Run(0);
}
