#include <cstdio>

#include "engine/animation/AnimationSystem.h"
#include "engine/audio/Audio.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/InputModule.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiModule.h"
#include "engine/storage/DataDirectory.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "game/app/GameModule.h"
#include "game/app/GameSounds.h"
#include "game/app/GameContentCheck.h"
#include "game/app/CreatureDemo.h"
#include "game/app/OverlayDemo.h"
#include "game/app/RenderDemo.h"
#include "game/app/TeamDemo.h"
#include "tools/bot/RunTools.h"

int main(int argc, char** argv) {
    engine::AppOptions options;
    int code = engine::ParseCommandLine(argc, argv, options);
    if (code >= 0) return code;
    engine::Log::SetVerbose(options.verbose);  // debug lines of the start too, not only of the frames
    // The scene to build: the game's, or a demo's by name.
    int scene = 0;
    if (options.demo == "render") {
        scene = Ostrel::RenderDemo::kBuildIndex;
    } else if (options.demo == "creatures") {
        scene = Ostrel::CreatureDemo::kBuildIndex;
    } else if (options.demo == "fight") {
        scene = Ostrel::OverlayDemo::kBuildIndex;
    } else if (options.demo == "team") {
        scene = Ostrel::TeamDemo::kBuildIndex;
    } else if (!options.demo.empty()) {
        std::fprintf(stderr, "--demo: expected render, creatures, fight or team, got '%s'\n", options.demo.c_str());
        return 2;
    }
    Ostrel::RegisterGame();
    Ostrel::RenderDemo::Register();
    Ostrel::CreatureDemo::Register();
    Ostrel::OverlayDemo::Register();
    Ostrel::TeamDemo::Register();
    // All content loads before the first frame; broken content stops the start
    // with its messages, and --validate only reports.
    engine::Assets assets(options.contentDir.empty() ? engine::Assets::DefaultContentRoot() : options.contentDir);
    if (!assets.LoadContent()) return engine::ReportContent(assets);
    engine::Log::Debug(engine::Format("Content: {0} assets loaded from {1}", assets.Count(), assets.Root()));
    // The game scene and the creature templates are content too: the layout
    // must be there and soundly wired, every creature assembled as the game expects.
    if (!Ostrel::CheckGameContent(assets, options.demo.empty())) return 1;
    if (options.validate) return engine::ReportContent(assets);
    engine::FilePrefStore prefs(engine::ResolveDataDirectory(options.dataDir));
    engine::Log::Debug(engine::Format("Saved game: {0}", prefs.Path()));
    if (options.headless)
        engine::Log::Debug(engine::Format("Headless: screen {0}x{1}, frame step {2} s", options.screenWidth,
                                          options.screenHeight, options.frameDelta));
    // The bot and the replays: a replay brings its seed and step before the app takes them.
    Ostrel::RunTools tools;
    if (int stop = tools.Prepare(options, assets.Root()); stop >= 0) return stop;
    engine::App app(options);
    engine::Renderer renderer(app);  // window and GL, or the null backend when headless
    engine::InputModule input(app);  // before the UI: both act in the input phase
    if (!input.Open()) return 2;
    tools.Install(app, input);
    engine::AudioModule audio(app);  // the sound card, or the null backend when headless
    if (!audio.Open()) return 2;
    Ostrel::GameSounds sounds;  // every effect and loop, and the events that play them
    engine::UiModule ui(app);
    engine::TweenManager tweens(app);
    engine::AnimationSystem animation(app);  // animators advance in the animation phase
    engine::VirtualCameraSystem cameras(app);  // virtual cameras and the brain in the camera phase
    engine::PhysicsWorld physics;  // made after the app, gone before it
    physics.Install(app);
    // Gravity and the layer matrix come from content when it gives them.
    if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId)) settings->ApplyTo(physics);
    return tools.Finish(app.Run(scene));
}
