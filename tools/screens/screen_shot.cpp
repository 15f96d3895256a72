// Shows one of the game's screens in a real window, filled with the test
// content as a player would see it, for screenshots under a virtual display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/screen_shot defeated
//       --window 540x1170 --seconds 2 --screenshot /tmp/defeated.png    (one line)
//
// The first argument names the screen (see ScreenShowcase.h); the rest are
// the game's own flags. The record is kept in a fresh folder under /tmp
// unless --data-dir names one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/camera/VirtualCameraSystem.h"
#include "engine/input/InputModule.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Renderer.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FilePrefStore.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/UiModule.h"
#include "game/app/GameScene.h"
#include "support/GameModules.h"
#include "support/ScreenShowcase.h"
#include "support/TestContent.h"

namespace {

constexpr int kShowcaseScene = 90;
std::string screenName;

// Waits for the game's start-up walk into gameplay, then shows the screen.
class ShowcaseDriver : public engine::Component {
public:
    void OnStart() override { engine::StartRoutine(this, Show()); }
    engine::Routine Show() {
        co_await engine::WaitSeconds(0.1f);
        testing_support::ShowcaseScreen(screenName, *engine::Assets::Current());
    }
};

void BuildShowcase(engine::Scene& scene) {
    Ostrel::BuildGameScene(scene);
    scene.CreateNode("Showcase")->AddComponent<ShowcaseDriver>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s SCREEN [game flags]; SCREEN is one of: %s\n", argv[0],
                     testing_support::kShowcaseScreens);
        return 2;
    }
    screenName = argv[1];
    std::vector<char*> rest{argv[0]};
    for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
    engine::AppOptions options;
    int code = engine::ParseCommandLine(int(rest.size()), rest.data(), options);
    if (code >= 0) return code;

    testing_support::TestContent content;  // the test worlds and forms, the game's scene and screens
    if (!content.assets.Errors().empty()) return engine::ReportContent(content.assets);
    // Checked against the content before a window opens.
    engine::Scene::RegisterBuilder(kShowcaseScene, BuildShowcase);
    if (screenName != "menu" && screenName != "gameplay" && screenName != "defeated" && screenName != "completed") {
        std::fprintf(stderr, "%s: unknown screen '%s'; known: %s\n", argv[0], screenName.c_str(),
                     testing_support::kShowcaseScreens);
        return 2;
    }
    const std::string dataDir = testing_support::DataDirOr(options.dataDir, "ostrel-screens");
    if (dataDir.empty()) return 1;
    engine::FilePrefStore prefs(dataDir);
    engine::App app(options);
    testing_support::GameModules modules(app);
    if (!modules.input.Open()) return 2;
    return app.Run(kShowcaseScene);
}
