// Plays the first stage of the game's own content to its end in a real
// window and shows the evolution map, for screenshots under a virtual display:
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/map_shot card
//       --window 540x1170 --seconds 6 --screenshot /tmp/card.png    (one line)
//
// SCENE is "map" (the map as it opens), "card" (a form inspected: the card
// sits on it), "cutscene" (a form chosen: the map cutscene plays) or
// "results" (the world's last stage played: its control shows every stage). The rest
// are the game's own flags; the save (written anew, straight into play) goes
// to a fresh folder under /tmp unless --data-dir names one.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/app/CommandLine.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/app/GameScene.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/data/ScriptableCreature.h"
#include "game/evolution_map/EvolutionIcon.h"
#include "support/ShotRun.h"

namespace {

constexpr int kMapShotScene = 91;
std::string sceneName;

// Fills the stage as eating would, then inspects or chooses the rabbit.
class MapShotDriver : public engine::Component {
public:
    void OnStart() override { engine::StartRoutine(this, Drive()); }
    engine::Routine Drive() {
        co_await engine::WaitSeconds(1.2f);
        engine::Scene& scene = GetNode()->GetScene();
        if (auto* player = scene.FindFirst<Ostrel::PlayerComponent>())
            if (auto* evolution = player->GetComponent<Ostrel::EvolutionComponent>()) evolution->AddProgress(1e5f);
        if (sceneName == "map") co_return;
        co_await engine::WaitSeconds(2.6f);
        if (sceneName == "results") {
            co_await engine::WaitSeconds(3.2f);
            if (engine::Node* control = scene.FindNode("RestartButton"))
                if (auto* button = control->GetComponent<engine::Button>()) button->onClick.Raise();
            co_return;
        }
        for (Ostrel::EvolutionIcon* icon : scene.FindAll<Ostrel::EvolutionIcon>()) {
            if (icon->clickAction.ListenerCount() == 0 || !icon->GetCreature() ||
                icon->GetCreature()->Id() != "creatures/herbivore_rabbit")
                continue;
            icon->OnTapped();
            if (sceneName == "cutscene") icon->OnTapped();
            break;
        }
    }
};

void BuildMapShot(engine::Scene& scene) {
    Ostrel::BuildGameScene(scene);
    scene.CreateNode("Map Shot")->AddComponent<MapShotDriver>();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: %s map|card|cutscene|results [game flags]\n", argv[0]);
        return 2;
    }
    sceneName = argv[1];
    if (sceneName != "map" && sceneName != "card" && sceneName != "cutscene" && sceneName != "results") {
        std::fprintf(stderr, "%s: unknown scene '%s'; known: map, card, cutscene, results\n", argv[0],
                     sceneName.c_str());
        return 2;
    }
    std::vector<char*> rest{argv[0]};
    for (int i = 2; i < argc; ++i) rest.push_back(argv[i]);
    engine::AppOptions options;
    int code = engine::ParseCommandLine(int(rest.size()), rest.data(), options);
    if (code >= 0) return code;

    // Straight into play, as a retry leaves the save: the first stage, or for
    // the results the first world's last stage with every stage before it played.
    const char* save =
        sceneName == "results"
            ? R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentWorld": "worlds/meadow",
            "CurrentStage": "stages/meadow_4", "PlayerCreature": "creatures/herbivore_deer",
            "EvolutionProgress": ["creatures/omnivore_mouse", "creatures/herbivore_rabbit", "creatures/herbivore_deer"],
            "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_4", "Creature": "creatures/herbivore_deer"}]})"
            : R"({"IsFirstLaunch": false, "IsSkippingMenu": true, "CurrentWorld": "worlds/meadow",
            "CurrentStage": "stages/meadow_0", "PlayerCreature": "creatures/omnivore_mouse",
            "EvolutionSaveFiles": [{"Progress": 0, "Stage": "stages/meadow_0", "Creature": "creatures/omnivore_mouse"}]})";
    return testing_support::RunShotScene(options, kMapShotScene, BuildMapShot, "ostrel-map", save);
}
