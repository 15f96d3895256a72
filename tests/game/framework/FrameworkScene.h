#pragma once
#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/GameStateSetuper.h"
#include "game/framework/UIManager.h"
#include "game/framework/UIScreen.h"
#include "support/HeadlessApp.h"

namespace framework_test {

using namespace Ostrel;

// Every capability call lands here as "<label>.<call>".
inline std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// A system with every capability; `onInit` runs inside its OnInit.
struct Recorder : GameSystem, IIniting, IUpdating, IFixedUpdating, IDisposing {
    std::string label;
    std::function<void()> onInit;
    std::function<void()> onUpdate;
    void OnInit() override {
        Journal().push_back(label + ".init");
        if (onInit) onInit();
    }
    void OnUpdate() override {
        Journal().push_back(label + ".update");
        if (onUpdate) onUpdate();
    }
    void OnFixedUpdate() override { Journal().push_back(label + ".fixed"); }
    void OnDispose() override { Journal().push_back(label + ".dispose"); }
};
// Distinct classes, since each system class may be registered once.
template <int N>
struct RecorderN : Recorder {};
struct Bare : GameSystem {};  // no capability

// Sits on a screen's visual root and notes when the root is switched on.
struct OpenNote : engine::Component {
    std::string text;
    void OnEnable() override { Journal().push_back(text); }
};

// Builds a scene of the framework's own parts in one build scope:
//   UI (UIManager, screens)   Framework (installer, Bootstrap)   States (one setup per state)
struct FrameworkScene {
    testing_support::HeadlessApp host;
    engine::Scene& scene = host.Scene();
    engine::Node* ui = nullptr;
    engine::Node* states = nullptr;
    GameStateInstaller* installer = nullptr;
    UIManager* manager = nullptr;

    FrameworkScene() {
        Journal().clear();
        scene.BeginBuild();
        ui = scene.CreateNode("UI");
        manager = ui->AddComponent<UIManager>();
        engine::Node* fw = scene.CreateNode("Framework");
        installer = fw->AddComponent<GameStateInstaller>();
        fw->AddComponent<Bootstrap>();
        states = scene.CreateNode("States");
    }

    GameStateSetuper* AddSetup(EGamestate type, std::vector<EGamestate> allowed, bool restarting = false) {
        engine::Node* n = scene.CreateNode(engine::Format("{0}", type), states);
        auto* s = n->AddComponent<GameStateSetuper>();
        s->type = type;
        s->allowedTransitions = std::move(allowed);
        s->isRestarting = restarting;
        return s;
    }
    template <class T>
    T* AddSystem(GameStateSetuper* setup, std::string label) {
        engine::Node* n = scene.CreateNode(label, setup->GetNode());
        T* t = n->AddComponent<T>();
        t->label = std::move(label);
        return t;
    }
    // A screen keyed `type` whose visual root notes "open <type>" when shown.
    template <class T = UIScreen>
    T* AddScreen(EGamestate type) {
        engine::Node* n = scene.CreateNode(engine::Format("{0} screen", type), ui);
        engine::Node* root = scene.CreateNode("root", n);
        root->SetActive(false);
        root->AddComponent<OpenNote>()->text = engine::Format("open {0}", type);
        T* s = n->AddComponent<T>();
        s->type = type;
        return s;
    }
    // Ends the build; the first frame runs the start steps (and Bootstrap's start-up).
    void Start() {
        scene.EndBuild();
        host.Step();
    }
    GameState& State(EGamestate type) { return *installer->Machine().GetState(type); }
};

}  // namespace framework_test
