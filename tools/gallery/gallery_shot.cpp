// Shows one moment of the game with its own content in a real window, for the
// gallery of screenshots under a virtual display (tools/gallery.sh):
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/release/gallery_shot stage worlds/meadow 4
//       --bot --window 540x1170 --seconds 6 --screenshot /tmp/stage.png    (one line)
//
// SHOT is one of
//   menu                 the menu, as every start after the first opens it
//   stage WORLD INDEX    the world's stage INDEX (from 0, or "last") in play,
//                        the save carrying every stage before it
//   map WORLD            the world's first stage filled: the evolution map opens
//   completed            the first stage filled: the completed screen
//   defeated             the player dies in the first stage: the defeat screen
// followed by the game's own flags (--bot lets the bot steer). The save is
// written anew into a fresh folder under /tmp unless --data-dir names one.
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/App.h"
#include "engine/app/CommandLine.h"
#include "engine/assets/Assets.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FilePrefStore.h"
#include "game/app/GameModule.h"
#include "game/app/GameScene.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableStage.h"
#include "game/data/ScriptableTheme.h"
#include "support/GameModules.h"
#include "tools/bot/RunTools.h"

namespace {

constexpr int kGalleryScene = 92;
constexpr int kLastStage = std::numeric_limits<int>::min();
std::string shot;

// Fills the stage or ends the player once the stage is in play.
class GalleryDriver : public engine::Component {
public:
    void OnStart() override { engine::StartRoutine(this, Drive()); }
    engine::Routine Drive() {
        co_await engine::WaitSeconds(1.2f);
        engine::Scene& scene = GetNode()->GetScene();
        auto* player = scene.FindFirst<Ostrel::PlayerComponent>();
        if (!player) co_return;
        if (shot == "map" || shot == "completed") {
            if (auto* evolution = player->GetComponent<Ostrel::EvolutionComponent>()) evolution->AddProgress(1e5f);
        } else if (shot == "defeated") {
            for (Ostrel::HealthComponent* health : scene.FindAll<Ostrel::HealthComponent>())
                if (health->IsPlayerOwner()) health->TakeDamage(health->MaxHealth() + 1, nullptr, false);
        }
    }
};

void BuildGallery(engine::Scene& scene) {
    Ostrel::BuildGameScene(scene);
    if (shot != "menu" && shot != "stage") scene.CreateNode("Gallery")->AddComponent<GalleryDriver>();
}

// The form a stage offers first: its herbivore, else its omnivore, else its carnivore.
const Ostrel::ScriptableCreature* FirstForm(const Ostrel::ScriptableStage& stage) {
    if (stage.Herbivore) return stage.Herbivore;
    if (stage.Omnivore) return stage.Omnivore;
    return stage.Carnivore;
}

// A save that starts straight into `world`'s stage `index`, with a form of
// every stage before it in the evolution record; empty with a message when
// the world or the stage is not there.
std::string SaveInto(const engine::Assets& assets, const std::string& worldId, int index, bool skipMenu) {
    const auto* world = assets.Find<Ostrel::ScriptableTheme>(worldId);
    if (!world) {
        std::fprintf(stderr, "gallery_shot: no world '%s' in the content\n", worldId.c_str());
        return {};
    }
    if (index == kLastStage) index = int(world->Stages.size()) - 1;
    if (index < 0 || index >= int(world->Stages.size()) || !world->Stages[size_t(index)]) {
        std::fprintf(stderr, "gallery_shot: world '%s' has no stage %d (it has %zu)\n", worldId.c_str(), index,
                     world->Stages.size());
        return {};
    }
    nlohmann::json progress = nlohmann::json::array();
    const Ostrel::ScriptableCreature* form = nullptr;
    for (int s = 0; s <= index; ++s) {
        form = world->Stages[size_t(s)] ? FirstForm(*world->Stages[size_t(s)]) : nullptr;
        if (form) progress.push_back(form->Id());
    }
    if (!form) {
        std::fprintf(stderr, "gallery_shot: stage %d of '%s' offers no form\n", index, worldId.c_str());
        return {};
    }
    const std::string stage = world->Stages[size_t(index)]->Id();
    nlohmann::json save = {{"IsFirstLaunch", false},
                           {"IsSkippingMenu", skipMenu},
                           {"CurrentWorld", worldId},
                           {"CurrentStage", stage},
                           {"PlayerCreature", form->Id()},
                           {"EvolutionProgress", progress},
                           {"EvolutionSaveFiles", {{{"Progress", 0}, {"Stage", stage}, {"Creature", form->Id()}}}}};
    return save.dump();
}

int Usage(const char* self) {
    std::fprintf(stderr, "usage: %s menu | stage WORLD INDEX | map WORLD | completed | defeated [game flags]\n", self);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argv[1][0] == '-') return Usage(argv[0]);
    shot = argv[1];
    std::string world = "worlds/meadow";
    int index = 0, next = 2;
    if (shot == "stage") {
        if (argc < 4) return Usage(argv[0]);
        world = argv[2];
        char* end = nullptr;
        index = std::string(argv[3]) == "last" ? kLastStage : int(std::strtol(argv[3], &end, 10));
        if (index != kLastStage && (end == argv[3] || *end != '\0')) {
            std::fprintf(stderr, "%s: stage index '%s' is not a number\n", argv[0], argv[3]);
            return 2;
        }
        next = 4;
    } else if (shot == "map") {
        if (argc < 3) return Usage(argv[0]);
        world = argv[2];
        next = 3;
    } else if (shot != "menu" && shot != "completed" && shot != "defeated") {
        std::fprintf(stderr, "%s: unknown shot '%s'\n", argv[0], shot.c_str());
        return Usage(argv[0]);
    }
    std::vector<char*> rest{argv[0]};
    for (int i = next; i < argc; ++i) rest.push_back(argv[i]);
    engine::AppOptions options;
    int code = engine::ParseCommandLine(int(rest.size()), rest.data(), options);
    if (code >= 0) return code;

    Ostrel::RegisterGame();
    engine::Assets assets(options.contentDir.empty() ? engine::Assets::DefaultContentRoot() : options.contentDir);
    if (!assets.LoadContent()) return engine::ReportContent(assets);
    engine::Assets::SetCurrent(&assets);
    engine::Scene::RegisterBuilder(kGalleryScene, BuildGallery);
    const std::string save = SaveInto(assets, world, index, shot != "menu");
    if (save.empty()) return 2;
    const std::string dataDir = testing_support::DataDirOr(options.dataDir, "ostrel-gallery");
    if (dataDir.empty()) return 1;
    engine::FilePrefStore prefs(dataDir);
    prefs.SetString("saveKey", save);
    Ostrel::RunTools tools;  // --bot steers as in the game
    if (int stop = tools.Prepare(options, assets.Root()); stop >= 0) return stop;
    engine::App app(options);
    testing_support::GameModules modules(app);
    if (!modules.input.Open()) return 2;
    tools.Install(app, modules.input);
    if (auto* settings = assets.Find<engine::PhysicsSettings>(engine::PhysicsSettings::kId)) settings->ApplyTo(modules.physics);
    return tools.Finish(app.Run(kGalleryScene));
}
