#include "game/app/GameScene.h"

#include <string>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"
#include "game/app/StartUpWalkSystem.h"
#include "game/data/GameConfig.h"
#include "game/data/PlayerDataInstaller.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/CameraInstaller.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/GameStateSetuper.h"
#include "game/framework/InjectionsInstaller.h"
#include "game/framework/PoolInstaller.h"
#include "game/framework/UIManager.h"
#include "game/framework/UIScreen.h"
#include "game/interactions/VibrationsSystem.h"
#include "game/world/ResetSystem.h"

namespace Ostrel {
namespace {

using S = EGamestate;
using engine::Node;
using engine::Scene;

// One state setup, as authored: its key, where it may go, its substates and
// extra screens. Systems are added under the returned node by later code.
struct SetupSpec {
    EGamestate type;
    std::vector<EGamestate> allowed;
    std::vector<EGamestate> before = {};
    std::vector<EGamestate> after = {};
    std::vector<EGamestate> screens = {};
    bool restarting = false;
};

// The transitions the game requests (menu start paths, completion, death,
// the chosen form, and the fade's restart into Loading), and the states that
// run along: Shared (systems every state needs) before each main state, the
// overlays after the state that shows them.
const std::vector<SetupSpec>& Setups() {
    static const std::vector<SetupSpec> setups{
        {S::Menu, {S::Loading}, {S::Shared}, {S::Settings, S::FrameRate}},
        {S::Loading, {S::Gameplay}, {S::Shared}},
        {S::Gameplay, {S::Completed, S::Defeated, S::Loading}, {S::Shared}, {S::Progress, S::HealthBars}},
        {S::Defeated, {S::Loading}, {S::Shared}},
        {S::Completed, {S::MapCutscene, S::Loading}, {S::Shared}},
        {S::MapCutscene, {S::Loading}, {S::Shared}},
        {S::ResultsTree, {S::Loading}, {S::Shared}},
        // Substates: they never become current, they run inside the states above.
        {S::Shared, {}},
        {S::Settings, {}, {}, {}, {S::Settings}},
        {S::FrameRate, {}, {}, {}, {S::FrameRate}},
        {S::Progress, {}, {}, {}, {S::Progress}},
        {S::HealthBars, {}, {}, {}, {S::HealthBars}},
    };
    return setups;
}

// Every key a state opens, as its own screen or on top.
const std::vector<EGamestate> kScreens{S::Menu,      S::Loading,     S::Gameplay, S::Defeated,
                                       S::Completed, S::MapCutscene, S::ResultsTree, S::Settings,
                                       S::FrameRate, S::Progress,    S::HealthBars};

engine::UiRect* Fill(Node* node) {
    auto* rect = node->AddComponent<engine::UiRect>();
    rect->Stretch();
    return rect;
}

// "UI": the canvas and the screen manager, the shared background, one screen
// per key. The screens sit under the manager's node so it finds them at creation.
void BuildUi(Scene& scene) {
    Node* ui = scene.CreateNode("UI");
    ui->AddComponent<engine::Canvas>();
    auto* manager = ui->AddComponent<UIManager>();
    Node* background = scene.CreateNode("Background", ui);
    Fill(background);
    manager->backgroundScreen = background->AddComponent<engine::Image>();
    for (EGamestate key : kScreens) {
        Node* node = scene.CreateNode(std::string(ToString(key)) + "Screen", ui);
        Fill(node);
        node->AddComponent<UIScreen>()->type = key;
        Node* root = scene.CreateNode("Root", node);  // the visual root the screen switches
        Fill(root);
        root->SetActive(false);
    }
}

// "Installers": state (10), player record (10), pool (10), camera (10),
// injection (100).
void BuildInstallers(Scene& scene) {
    Node* node = scene.CreateNode("Installers");
    auto* states = node->AddComponent<GameStateInstaller>();
    states->getFromScene = true;
    states->firstGameState = S::Menu;
    node->AddComponent<PlayerDataInstaller>();
    node->AddComponent<PoolInstaller>()->usePooling = true;
    auto* cameras = node->AddComponent<CameraInstaller>();
    cameras->scaleFOV = true;
    cameras->allCameras = true;
    cameras->targetResolution = {1080.0f, 1920.0f};
    node->AddComponent<InjectionsInstaller>();
}

// "States": one setup per state; each setup's direct children carry its systems.
void BuildStates(Scene& scene) {
    Node* root = scene.CreateNode("States");
    for (const SetupSpec& spec : Setups()) {
        Node* node = scene.CreateNode(std::string(ToString(spec.type)), root);
        auto* setup = node->AddComponent<GameStateSetuper>();
        setup->type = spec.type;
        setup->isRestarting = spec.restarting;
        setup->allowedTransitions = spec.allowed;
        setup->useAdditionalStates = !spec.before.empty() || !spec.after.empty();
        setup->additionalStatesInTheBegining = spec.before;
        setup->additionalStatesInTheEnd = spec.after;
        setup->useAdditionalScreens = !spec.screens.empty();
        setup->additionalScreens = spec.screens;
        if (spec.type == S::Menu) scene.CreateNode("StartUpWalkSystem", node)->AddComponent<StartUpWalkSystem>();
        // Shared runs before every main state and initialises with the first:
        // the haptics gate is up at start-up, the death reset reachable anywhere.
        if (spec.type == S::Shared) {
            scene.CreateNode("VibrationsSystem", node)->AddComponent<VibrationsSystem>();
            scene.CreateNode("ResetSystem", node)->AddComponent<ResetSystem>();
        }
    }
}

}  // namespace

void BuildGameScene(Scene& scene) {
    BuildUi(scene);
    BuildInstallers(scene);
    BuildStates(scene);
    Node* camera = scene.CreateNode("Main Camera");
    camera->SetLocalPosition({0.0f, 12.0f, -10.0f});
    camera->SetLocalEulerAngles({45.0f, 0.0f, 0.0f});
    camera->AddComponent<engine::Camera>()->fieldOfView = 60.0f;
    auto* bootstrap = scene.CreateNode("Bootstrap")->AddComponent<Bootstrap>();
    if (engine::Assets* assets = engine::Assets::Current()) bootstrap->config = assets->Find<GameConfig>("config/game");
}

void RegisterGameScene() {
    engine::AssetTypes::Register<GameConfig>("GameConfig");
    Scene::RegisterBuilder(0, BuildGameScene);
}

}  // namespace Ostrel
