/*
 * Builds a layout in a scratch scene and returns its wiring mistakes as lines of text instead of
 * throwing. One Walk gathers the relevant components from active nodes; Checker then tests what
 * was gathered and appends each finding to problems, so one run can report many. Screens must run
 * before States, because it leaves behind screenClasses, in which States looks for the screen a
 * system needs.
 */
#include "game/framework/LayoutCheck.h"

#include <typeindex>
#include <utility>

#include "engine/assets/ComponentRegistry.h"
#include "engine/core/Log.h"
#include "engine/scene/Scene.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/CameraInstaller.h"
#include "game/framework/GameStateInstaller.h"
#include "game/framework/GameStateSetuper.h"
#include "game/framework/SystemTable.h"
#include "game/framework/UIManager.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {
namespace {

// Puts each ancestor's name in front of the path, so node C under B under the root A gives
// "A/B/C".
std::string PathOf(const engine::Node* node) {
    std::string path = node->Name();
    for (const engine::Node* p = node->Parent(); p; p = p->Parent()) path = p->Name() + "/" + path;
    return path;
}

std::string ClassOf(const engine::Component& c) { return engine::ComponentRegistry::NameOf(c); }

// What the checks need from a single pass over the tree. Parents come before their children, and
// this order decides which of two screens with the same key is reported as the second.
struct Walk {
    std::vector<UIScreen*> screens;  // on nodes active in the scene, as the screen manager finds them
    std::vector<GameStateSetuper*> setups;
    std::vector<GameStateInstaller*> installers;
    std::vector<CameraInstaller*> cameraInstallers;
    int managers = 0, bootstraps = 0;

    // activeAbove tells whether all ancestors are active. The walk still goes down below an
    // inactive node, but passes false on, so an active child of an inactive parent adds nothing.
    void Visit(engine::Node* node, bool activeAbove) {
        bool active = activeAbove && node->ActiveSelf();
        if (active) {
            for (auto& c : node->Components()) {
                engine::Component* comp = c.get();
                // The tests are separate and dynamic_cast accepts derived classes, so a component
                // is listed under every one of these classes it derives from.
                if (auto* s = dynamic_cast<UIScreen*>(comp)) screens.push_back(s);
                if (auto* s = dynamic_cast<GameStateSetuper*>(comp)) setups.push_back(s);
                if (auto* s = dynamic_cast<GameStateInstaller*>(comp)) installers.push_back(s);
                if (auto* s = dynamic_cast<CameraInstaller*>(comp)) cameraInstallers.push_back(s);
                if (dynamic_cast<UIManager*>(comp)) ++managers;
                if (dynamic_cast<Bootstrap*>(comp)) ++bootstraps;
            }
        }
        for (engine::Node* child : node->Children()) Visit(child, active);
    }
};

class Checker {
public:
    explicit Checker(std::string file) : file(std::move(file)) {}

    // A null node marks a problem of the whole layout; the line then names only the file.
    void Problem(const engine::Node* node, const std::string& what) {
        problems.push_back(node ? engine::Format("{0}: node \"{1}\": {2}", file, PathOf(node), what)
                                : engine::Format("{0}: {1}", file, what));
    }

    void Screens(const Walk& w) {
        std::vector<std::pair<EGamestate, UIScreen*>> byKey;
        std::vector<std::pair<std::type_index, UIScreen*>> byClass;
        for (UIScreen* s : w.screens) {
            // A screen joins byKey even when its key is taken, so a third screen with that key
            // gives two lines, one for each earlier screen.
            for (auto& [key, other] : byKey)
                if (key == s->Type())
                    Problem(s->GetNode(), engine::Format("a second screen keyed {0} (the first is \"{1}\")", key,
                                                         PathOf(other->GetNode())));
            byKey.emplace_back(s->Type(), s);
            // typeid on the object gives its runtime class. Plain UIScreen is exempt: several may
            // exist, told apart by key alone, and none of them enters the list States searches.
            std::type_index cls(typeid(*s));
            if (cls != std::type_index(typeid(UIScreen))) {
                for (auto& [c, other] : byClass)
                    if (c == cls)
                        Problem(s->GetNode(), engine::Format("a second screen of class {0} (the first is \"{1}\")",
                                                             ClassOf(*s), PathOf(other->GetNode())));
                byClass.emplace_back(cls, s);
            }
            if (s->getScreenFromChild && s->GetNode()->ChildCount() == 0)
                Problem(s->GetNode(), "the screen takes its visual root from its first child but has no child");
        }
        screenClasses = std::move(byClass);
    }

    void States(const Walk& w) {
        if (w.installers.empty()) {
            Problem(nullptr, "no GameStateInstaller: nothing builds the game states");
            return;
        }
        // Only the first installer found is checked; it decides which setups count.
        GameStateInstaller* installer = w.installers.front();
        std::vector<GameStateSetuper*> setups = w.setups;
        // With getFromScene the setups gathered by the walk are used. Otherwise only the
        // installer's own list counts, whether those nodes are active or not, and empty references
        // are passed over.
        if (!installer->getFromScene) {
            setups.clear();
            for (auto& ref : installer->gameStateSetupers)
                if (ref) setups.push_back(ref.Get());
        }
        std::vector<std::pair<EGamestate, GameStateSetuper*>> keys;
        // One list for all setups, so a system class that appears under two different setups is
        // reported as well.
        std::vector<std::pair<std::type_index, GameSystem*>> systems;
        for (GameStateSetuper* setup : setups) {
            for (auto& [key, other] : keys)
                if (key == setup->Type())
                    Problem(setup->GetNode(), engine::Format("a second state setup keyed {0} (the first is \"{1}\")",
                                                             key, PathOf(other->GetNode())));
            keys.emplace_back(setup->Type(), setup);
            for (engine::Node* child : setup->GetNode()->Children()) {
                // Looks at direct children only and at each child's own flag; a system deeper in
                // the tree is not examined.
                if (!child->ActiveSelf()) continue;
                GameSystem* system = child->GetComponent<GameSystem>();
                if (!system) continue;
                std::type_index cls(typeid(*system));
                for (auto& [c, other] : systems)
                    if (c == cls)
                        Problem(child, engine::Format("a second system of class {0} (the first is under \"{1}\")",
                                                      ClassOf(*system), PathOf(other->GetNode())));
                systems.emplace_back(cls, system);
                // An empty refusal means the system passed; otherwise its text becomes the
                // problem.
                if (std::string refusal = SystemTable::EngineHookRefusal(*system); !refusal.empty())
                    Problem(child, refusal);
                if (const std::type_info* screen = system->ScreenClass()) {
                    bool found = false;
                    // The class must match exactly: a screen derived from the wanted class does
                    // not satisfy the system.
                    for (auto& [c, s] : screenClasses) found = found || c == std::type_index(*screen);
                    if (!found)
                        Problem(child, engine::Format("system {0} needs a screen of its class, and no screen has it",
                                                      ClassOf(*system)));
                }
            }
        }
        auto known = [&](EGamestate key) {
            for (auto& [k, s] : keys)
                if (k == key) return true;
            return false;
        };
        // A second pass, because a setup may name a substate whose own setup comes later in the
        // list. By now keys holds them all.
        for (GameStateSetuper* setup : setups) {
            if (!setup->UseAdditionalStates()) continue;
            for (const auto* list : {&setup->AdditionalStatesInTheBegining(), &setup->AdditionalStatesInTheEnd()})
                for (EGamestate key : *list)
                    if (!known(key))
                        Problem(setup->GetNode(), engine::Format("substate {0} has no state setup", key));
        }
        if (installer->useArray && installer->gameStatesOrder.empty())
            Problem(installer->GetNode(), "the installer uses a start-up order, but gameStatesOrder is empty");
        // Without useArray the start-up list is just firstGameState, so one loop serves both
        // cases. An empty order was reported above and adds no more lines here.
        std::vector<EGamestate> first =
            installer->useArray ? installer->gameStatesOrder : std::vector<EGamestate>{installer->firstGameState};
        for (EGamestate key : first)
            if (!known(key)) Problem(installer->GetNode(), engine::Format("start-up state {0} has no state setup", key));
    }

    void Cameras(const Walk& w) {
        for (CameraInstaller* c : w.cameraInstallers) {
            // The list matters here only when scaleFOV is on and allCameras is off; other
            // installers may repeat a camera.
            if (!c->scaleFOV || c->allCameras) continue;
            // Each slot is compared with earlier ones only: a camera in slots 0 and 2 is found
            // once, at i = 2 and k = 0. The test of slot i keeps two empty slots from counting as
            // a repeat.
            for (size_t i = 0; i < c->cameras.size(); ++i)
                for (size_t k = 0; k < i; ++k)
                    if (c->cameras[i] && c->cameras[i].Get() == c->cameras[k].Get())
                        Problem(c->GetNode(), engine::Format("camera \"{0}\" is listed twice",
                                                             PathOf(c->cameras[i]->GetNode())));
        }
    }

    std::string file;
    std::vector<std::string> problems;
    std::vector<std::pair<std::type_index, UIScreen*>> screenClasses;
};

}  // namespace

std::vector<std::string> FindLayoutProblems(const engine::Template& layout) {
    // An open build scope keeps every built node dormant: no creation, start
    // or destruction callback runs, yet every authored field and reference is set.
    engine::Scene scratch;
    scratch.BeginBuild();
    std::vector<engine::Node*> roots = layout.InstantiateRoots(scratch);
    // Walk and Checker hold bare pointers into scratch, so every check has to finish before this
    // function returns. The result is plain text and does not depend on the scene.
    Walk walk;
    for (engine::Node* root : roots) walk.Visit(root, true);

    Checker check(layout.Id() + ".json");
    check.Screens(walk);
    check.States(walk);
    check.Cameras(walk);
    // One manager or more passes this test, while the Bootstrap count below must be exactly one.
    if (walk.managers == 0) check.Problem(nullptr, "no UIManager: no screen would ever open");
    if (walk.bootstraps != 1)
        check.Problem(nullptr, engine::Format("the scene needs exactly one Bootstrap, and the layout has {0}", walk.bootstraps));
    return check.problems;
}

}  // namespace Ostrel
