/*
 * Checks how state setups and systems are collected from a scene, which mistakes stop that, and
 * what a restart takes down. Tests author nodes while the build is open; the installer works in
 * its start step, so results exist only after the build has ended and a frame has run. A start
 * step that fails does not throw into the test: the engine logs and abandons it, so those tests
 * capture the log before stepping. What was registered is read back through Bootstrap's static
 * members.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameworkScene.h"
#include "engine/core/Log.h"
#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/Assets.h"
#include "engine/signals/Signals.h"
#include "game/framework/GameSystemWithScreen.h"
#include "game/framework/PoolingSystem.h"

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

struct Installer : ::testing::Test, FrameworkScene {};

}  // namespace

TEST_F(Installer, OnlyDirectChildrenWithTheirOwnActiveFlagSetAreRegistered) {
    GameStateSetuper* menu = AddSetup(EGamestate::Menu, {});
    auto* on = AddSystem<RecorderN<1>>(menu, "on");
    auto* off = AddSystem<RecorderN<2>>(menu, "off");
    off->GetNode()->SetActive(false);
    engine::Node* deeper = scene.CreateNode("group", menu->GetNode());
    // AddSystem creates the node directly under the setup; moving it below the group puts it two
    // levels down, where the installer does not look.
    AddSystem<RecorderN<3>>(menu, "grandchild")->GetNode()->SetParent(deeper, false);
    Start();
    host.Step(2);

    EXPECT_EQ(Bootstrap::GetSystem<RecorderN<1>>(), on);
    EXPECT_THROW(Bootstrap::GetSystem<RecorderN<2>>(), std::out_of_range);
    EXPECT_THROW(Bootstrap::GetSystem<RecorderN<3>>(), std::out_of_range);
    // A search by rfind from position 0 can match only at the start, so this requires each entry
    // to begin with "on.".
    for (auto& call : Journal()) EXPECT_EQ(call.rfind("on.", 0), 0u) << call;
    // Three frames have run, one in Start and two here, but the first only activates the state,
    // which leaves two updates.
    EXPECT_EQ(std::count(Journal().begin(), Journal().end(), "on.update"), 2);
}

// Two separate rules meet here: the scene search skips setups that are inactive, whereas a setup
// listed by hand is taken as it is.
TEST_F(Installer, SetupUnderAnInactiveNodeCountsWhenListedButIsNotFoundInTheScene) {
    GameStateSetuper* menu = AddSetup(EGamestate::Menu, {});
    AddSystem<RecorderN<1>>(menu, "menu");
    GameStateSetuper* hidden = AddSetup(EGamestate::Loading, {});
    AddSystem<RecorderN<2>>(hidden, "load");
    hidden->GetNode()->SetActive(false);

    // Turns the scene search off, so only the setups listed on the next line count, and both must
    // be set before the start step.
    installer->getFromScene = false;
    installer->gameStateSetupers = {menu, hidden};
    Start();
    // Only the child's own flag is tested: its system counts under an inactive setup.
    EXPECT_EQ(Bootstrap::systems.Size(), 2u);
    EXPECT_EQ(Bootstrap::gameStates.size(), 2u);
}

TEST_F(Installer, InactiveSetupIsNotFoundInTheScene) {
    AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {}), "menu");
    GameStateSetuper* hidden = AddSetup(EGamestate::Loading, {});
    hidden->GetNode()->SetActive(false);
    Start();
    EXPECT_EQ(Bootstrap::gameStates.size(), 1u);
    // A setup that was not collected leaves its key unknown to the machine, and asking for it
    // throws instead of returning null.
    EXPECT_THROW(installer->Machine().GetState(EGamestate::Loading), std::out_of_range);
}

TEST_F(Installer, AuthoringMistakesStopInstallation) {
    struct Case {
        const char* name;
        std::function<void(FrameworkScene&)> author;
        const char* message;
    };
    std::vector<Case> cases{
        {"one system class twice",
         [](FrameworkScene& f) {
             // The two systems sit under different states, yet they still clash: a class is unique
             // across the whole scene, not per state.
             f.AddSystem<RecorderN<1>>(f.AddSetup(EGamestate::Menu, {}), "a");
             f.AddSystem<RecorderN<1>>(f.AddSetup(EGamestate::Loading, {}), "b");
         },
         "A second system of class "},
        {"one state key twice",
         [](FrameworkScene& f) {
             f.AddSetup(EGamestate::Menu, {});
             f.AddSetup(EGamestate::Menu, {});
         },
         "State Menu is registered twice"},
        {"substate without a setup",
         [](FrameworkScene& f) {
             GameStateSetuper* s = f.AddSetup(EGamestate::Menu, {});
             s->useAdditionalStates = true;
             s->additionalStatesInTheEnd = {EGamestate::Shared};
         },
         "State setup \"Menu\" (Menu) names substate Shared, which has no setup"},
        {"empty start-up order",
         [](FrameworkScene& f) {
             f.AddSetup(EGamestate::Menu, {});
             f.installer->useArray = true;
         },
         "GameStateInstaller uses a start-up order, but gameStatesOrder is empty"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a scene of its own, because one installer runs its start step once; the
        // fixture's scene is left unstarted.
        FrameworkScene f;
        c.author(f);
        f.scene.EndBuild();
        engine::LogCapture log;
        f.host.Step();  // the start step fails; the frame and the game go on
        ASSERT_EQ(log.Count("OnStart of Ostrel::GameStateInstaller on node \"Framework\" failed and was abandoned: "),
                  1)
            << c.name;
        EXPECT_TRUE(log.Contains(c.message)) << c.name;
        // Installation stops before any state is activated, so there is no current state.
        EXPECT_FALSE(Bootstrap::currentState) << c.name;
    }
}

// Pins the order within a restart: every state is disposed, even one that was never initialised,
// then the game is saved, then pools and signal listeners are cleared, and the scene is rebuilt
// only at the end of the frame.
TEST_F(Installer, RestartDisposesEveryStateThenSavesAndReloads) {
    static int builds = 0;
    // The builder adds no nodes, so nothing registers anew after the reload and the last checks
    // see only what the old scene left. The counter is static so that a lambda without captures
    // can reach it.
    engine::Scene::RegisterBuilder(41, [](engine::Scene&) { ++builds; });
    AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {}), "menu");
    AddSystem<RecorderN<2>>(AddSetup(EGamestate::Gameplay, {}, /*restarting=*/true), "play");  // never initialised
    Start();
    // Saving sees the pools still there; they are gone once the restart returns.
    engine::Assets assets("");
    assets.AddText("templates/spark", R"({"type": "Template"})");
    ASSERT_TRUE(assets.Resolve());
    PoolingSystem::InitPool(*assets.Find<engine::Template>("templates/spark"), 1, false, 0.0f);
    struct ProbeSignal : engine::Signal<> {};
    engine::Subscription heard = engine::Signals::Get<ProbeSignal>().AddListener([] {});
    // Runs inside the restart and notes what still exists at the moment of saving, which is how
    // the test sees that clearing comes later.
    engine::Subscription save = Bootstrap::OnSaveEvent.Subscribe([] {
        Journal().push_back(PoolingSystem::Registered("spark") ? "save with pools" : "save without pools");
        Journal().push_back(engine::Signals::Get<ProbeSignal>().ListenerCount() ? "and signals" : "no signals");
    });
    Journal().clear();

    Bootstrap::GameRestart(41);
    EXPECT_EQ(Journal(),
              (std::vector<std::string>{"menu.dispose", "play.dispose", "save with pools", "and signals"}));
    EXPECT_FALSE(PoolingSystem::Registered("spark"));
    // The subscription object is still held here, so the listener was removed by the restart and
    // not by going out of scope.
    EXPECT_EQ(engine::Signals::Get<ProbeSignal>().ListenerCount(), 0u);
    EXPECT_EQ(builds, 0);  // the reload comes at the end of the frame
    host.Step();
    EXPECT_EQ(builds, 1);
    // The old scene's states and systems are gone with it.
    EXPECT_FALSE(Bootstrap::currentState);
    EXPECT_EQ(Bootstrap::systems.Size(), 0u);
}

TEST_F(Installer, NewBootstrapDropsListenersOfTheEarlierScene) {
    AddSetup(EGamestate::Menu, {});
    Start();
    int calls = 0;
    engine::Subscription stale = Bootstrap::OnSaveEvent.Subscribe([&] { ++calls; });
    // With the build already ended, the component's creation step runs as it is added, so the
    // event is emptied without another frame.
    scene.CreateNode("second")->AddComponent<Bootstrap>();
    Bootstrap::SaveGame();
    EXPECT_EQ(calls, 0);
}

namespace {
struct MenuScreenUI : UIScreen {};
// Copies its screen during OnInit, so the test can tell whether it was set by then and not merely
// at some later point.
struct MenuSystem : GameSystemWithScreen<MenuScreenUI>, IIniting {
    std::string label;
    MenuScreenUI* seen = nullptr;
    void OnInit() override { seen = screen.Get(); }
};
}  // namespace

TEST_F(Installer, ScreenOwningSystemHasItsScreenBeforeItsFirstInit) {
    auto* ui = AddScreen<MenuScreenUI>(EGamestate::Menu);
    auto* system = AddSystem<MenuSystem>(AddSetup(EGamestate::Menu, {}), "menu");
    Start();
    EXPECT_EQ(system->seen, ui);
}

TEST_F(Installer, ScreenOwningSystemWithoutItsScreenFailsInItsStartStep) {
    AddSystem<MenuSystem>(AddSetup(EGamestate::Menu, {}), "menu");
    scene.EndBuild();
    engine::LogCapture log;
    host.Step();
    // The screen is looked up in the system's own start step, so the log names the system's node
    // by its full path and not the installer.
    EXPECT_EQ(log.Count("on node \"States/Menu/menu\" failed and was abandoned: There is no screen of class "), 1);
}

namespace {
// These three override one engine hook each with an empty body: the override itself is refused,
// whatever it does.
struct FrameSystem : Recorder {
    void OnFrame() override {}
};
struct LateSystem : Recorder {
    void OnLateFrame() override {}
};
struct StepSystem : Recorder {
    void OnPhysicsStep() override {}
};
}  // namespace

TEST_F(Installer, ASystemTakingAnEnginePerFrameHookIsRefusedAtRegistrationByClassAndHook) {
    // Only this class is registered, so its message can be matched with the registered name
    // directly after "system".
    engine::ComponentRegistry::Register<FrameSystem>("FrameSystem");
    struct Case {
        GameSystem* system;
        const char* text;
    };
    engine::Node* n = scene.CreateNode("systems");
    const Case cases[] = {
        {n->AddComponent<FrameSystem>(), "system FrameSystem overrides the engine's OnFrame"},
        {n->AddComponent<LateSystem>(), "LateSystem overrides the engine's OnLateFrame"},  // unregistered: C++ name
        {n->AddComponent<StepSystem>(), "StepSystem overrides the engine's OnPhysicsStep"},
    };
    // The table is used on its own, without an installer, so the exception reaches the test
    // instead of the engine's log.
    SystemTable table;
    for (const Case& c : cases) {
        try {
            table.Add(c.system);
            // Reached only when Add did not throw. It records the failure and lets the remaining
            // cases run.
            ADD_FAILURE() << c.text;
        } catch (const std::logic_error& e) {
            EXPECT_NE(std::string(e.what()).find(c.text), std::string::npos) << e.what();
        }
    }
    // The refusal comes before anything is stored, so a rejected system leaves no entry behind.
    EXPECT_EQ(table.Size(), 0u);
    table.Add(n->AddComponent<RecorderN<1>>());  // the state's own capabilities are the way
    EXPECT_EQ(table.Size(), 1u);
}
