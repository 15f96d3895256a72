#include "engine/app/App.h"
#include "engine/app/AppOptions.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/GameModule.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    Ostrel::RegisterGame();
    engine::App app(options);
    engine::PhysicsWorld physics;  // made after the app, gone before it
    physics.Install(app);
    return app.Run(0);
}
