/*
 * Runs game states in small headless scenes and compares the exact order of the calls they cause.
 * The GameStates tests add setups, systems and screens while the build is open, call Start, and
 * then request changes through Bootstrap; systems and screens write what happens to them into one
 * shared journal. The StateFlags tests construct GameState objects directly and call Activate,
 * Deactivate and the run methods by hand. The journal is static and outlives a test, so the
 * fixtures clear it before each test, and tests clear it again just before the step they measure.
 */
#include <gtest/gtest.h>

#include "FrameworkScene.h"
#include "engine/core/Log.h"

using namespace framework_test;
using Ostrel::EGamestate;

namespace {

// The journal without physics-step entries, which depend on the clock.
std::vector<std::string> Calls() {
    // Filters into a copy and leaves the journal untouched, so a test that wants only the next
    // step's entries has to clear Journal() itself.
    std::vector<std::string> out;
    for (auto& s : Journal())
        if (s.find(".fixed") == std::string::npos) out.push_back(s);
    return out;
}

// A new fixture is made per test, and the FrameworkScene base leaves its build open on
// construction, so a test body must add its nodes before it calls Start.
struct GameStates : ::testing::Test, FrameworkScene {};

}  // namespace

TEST_F(GameStates, FirstUpdateComesTheFrameAfterActivationAlsoWhenActivatedFromAnUpdate) {
    AddScreen(EGamestate::Menu);
    auto* menu = AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {EGamestate::Gameplay}), "menu");
    AddSystem<RecorderN<2>>(AddSetup(EGamestate::Gameplay, {}), "play");
    Start();  // frame 1: Bootstrap's start step activates Menu
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open Menu", "menu.init"}));

    // The second frame is the first in which Menu updates: activation in frame 1 ran OnInit only.
    host.Step();
    EXPECT_EQ(Calls().back(), "menu.update");

    // The callback removes itself before asking for the change, so the request is made once.
    menu->onUpdate = [&] {
        menu->onUpdate = nullptr;
        Bootstrap::ChangeGameState(EGamestate::Gameplay);
    };
    Journal().clear();
    host.Step();  // the change happens inside Menu's update: Gameplay must not update this frame
    EXPECT_EQ(Calls(), (std::vector<std::string>{"menu.update", "play.init"}));
    Journal().clear();
    host.Step();
    // A change made during an update gets its update lists back later in that same frame, so
    // Gameplay updates in the very next one. A change made between frames waits one frame longer,
    // as the next test shows.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"play.update"}));
}

// Gameplay is wrapped by two substates: Progress runs before it and HealthBars after it. Each of
// the three adds one extra screen, so the journal shows where every activation begins and which
// screens outlast it.
TEST_F(GameStates, SubstatesActivateInOrderAndOnlyThoseAfterTheStateKeepTheirScreens) {
    for (EGamestate key : {EGamestate::Menu, EGamestate::Gameplay, EGamestate::Shared, EGamestate::Settings,
                           EGamestate::FrameRate})
        AddScreen(key);
    AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {EGamestate::Gameplay}), "menu");
    GameStateSetuper* a = AddSetup(EGamestate::Progress, {});
    a->useAdditionalScreens = true;
    a->additionalScreens = {EGamestate::Shared};
    AddSystem<RecorderN<2>>(a, "A");
    GameStateSetuper* s = AddSetup(EGamestate::Gameplay, {});
    s->useAdditionalScreens = true;
    s->additionalScreens = {EGamestate::Settings};
    s->useAdditionalStates = true;
    s->additionalStatesInTheBegining = {EGamestate::Progress};
    s->additionalStatesInTheEnd = {EGamestate::HealthBars};
    AddSystem<RecorderN<3>>(s, "S");
    GameStateSetuper* b = AddSetup(EGamestate::HealthBars, {});
    b->useAdditionalScreens = true;
    b->additionalScreens = {EGamestate::FrameRate};
    AddSystem<RecorderN<4>>(b, "B");
    Start();
    host.Step();
    // Drops the entries of start-up and of Menu's first update, leaving only those of the change
    // below.
    Journal().clear();

    Bootstrap::ChangeGameState(EGamestate::Gameplay);
    // A state opens its screens before its systems get OnInit. Progress and HealthBars have no
    // screen keyed to themselves, so only their additional screens appear, and the absent one is
    // no error.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"open Shared", "A.init", "open Gameplay", "open Settings", "S.init",
                                                 "open FrameRate", "B.init"}));
    std::vector<EGamestate> open;
    for (auto& [key, screen] : UIManager::StateScreens())
        if (screen->IsOpen()) open.push_back(key);
    // Shared, opened by Progress, was closed again when Gameplay opened its own screen. FrameRate
    // comes after that point and joins the open screens instead of replacing them.
    EXPECT_EQ(open, (std::vector<EGamestate>{EGamestate::Gameplay, EGamestate::Settings, EGamestate::FrameRate}));

    // Every list of the three states is emptied until routines resume.
    for (EGamestate key : {EGamestate::Progress, EGamestate::Gameplay, EGamestate::HealthBars})
        EXPECT_TRUE(State(key).UpdateSystems().empty()) << key;
    // Changed between frames: the lists come back in the next frame's routine
    // phase, after that frame's updates.
    Journal().clear();
    host.Step();
    EXPECT_TRUE(Calls().empty());
    host.Step();
    // Substates stay live beside the state and update in the order in which they were activated.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"A.update", "S.update", "B.update"}));
}

// A refused request is not a no-op: the current state is deactivated and activated again, together
// with its substates. Menu allows only Loading, so the request for Gameplay takes this path.
TEST_F(GameStates, RefusedTransitionStillReactivatesTheCurrentStateAndWritesLastState) {
    AddScreen(EGamestate::Menu);
    GameStateSetuper* menu = AddSetup(EGamestate::Menu, {EGamestate::Loading});
    menu->useAdditionalStates = true;
    menu->additionalStatesInTheEnd = {EGamestate::Shared};
    AddSystem<RecorderN<1>>(menu, "menu");
    // Shared is restarting and Menu is not. The reactivation therefore disposes and initialises
    // Shared again, while Menu only reopens its screen and its system gets no second OnInit.
    AddSystem<RecorderN<2>>(AddSetup(EGamestate::Shared, {}, /*restarting=*/true), "shared");
    AddSystem<RecorderN<3>>(AddSetup(EGamestate::Gameplay, {}), "play");
    Start();
    // Seeds a value other than Menu, so the check of GetLastGamestate below can pass only if the
    // refused change wrote it.
    Bootstrap::lastState = EGamestate::Waiting;
    std::vector<EGamestate> requested;
    // Subscribed after Start, because a Bootstrap empties the event when it is created.
    engine::Subscription probe = Bootstrap::OnStateChangedEvent.Subscribe([&](EGamestate t) { requested.push_back(t); });
    Journal().clear();
    engine::LogCapture log;

    Bootstrap::ChangeGameState(EGamestate::Gameplay);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"Not allowed transition from Menu to Gameplay!"});
    EXPECT_EQ(log.Lines()[0].level, engine::LogLevel::Error);
    EXPECT_EQ(Calls(), (std::vector<std::string>{"shared.dispose", "open Menu", "shared.init"}));
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Menu);
    EXPECT_EQ(Bootstrap::GetLastGamestate(), EGamestate::Menu);
    // The event carries the requested state, not the resulting one, and is raised for a refused
    // request too.
    EXPECT_EQ(requested, std::vector<EGamestate>{EGamestate::Gameplay});
}

// Loading names itself in its allowed transitions, so the second request passes the ordinary check
// and is logged as a change. Because Loading is also restarting, leaving it disposes its system
// and entering it initialises the system again.
TEST_F(GameStates, CurrentStateThatListsItselfIsReenteredOtherwiseRefused) {
    AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {EGamestate::Loading}), "menu");
    AddSystem<RecorderN<2>>(AddSetup(EGamestate::Loading, {EGamestate::Loading}, /*restarting=*/true), "load");
    Start();
    Bootstrap::ChangeGameState(EGamestate::Loading);
    Journal().clear();
    engine::LogCapture log;
    Bootstrap::ChangeGameState(EGamestate::Loading);
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"State changed to Loading!"});
    EXPECT_EQ(Calls(), (std::vector<std::string>{"load.dispose", "load.init"}));
}

// The first Menu system requests Loading from its own OnInit. That nested change runs to its end,
// then Menu's interrupted activation goes on with m2 and the HealthBars substate, and last the
// start-up order moves on to Gameplay.
TEST_F(GameStates, ChangeFromInsideOnInitCompletesAndTheInterruptedActivationAndWalkResume) {
    for (EGamestate key : {EGamestate::Menu, EGamestate::Loading, EGamestate::Gameplay, EGamestate::FrameRate})
        AddScreen(key);
    GameStateSetuper* menu = AddSetup(EGamestate::Menu, {EGamestate::Loading});
    menu->useAdditionalStates = true;
    menu->additionalStatesInTheEnd = {EGamestate::HealthBars};
    auto* first = AddSystem<RecorderN<1>>(menu, "m1");
    AddSystem<RecorderN<2>>(menu, "m2");
    GameStateSetuper* hb = AddSetup(EGamestate::HealthBars, {});
    hb->useAdditionalScreens = true;
    hb->additionalScreens = {EGamestate::FrameRate};
    AddSystem<RecorderN<3>>(hb, "hb");
    auto* load = AddSystem<RecorderN<4>>(AddSetup(EGamestate::Loading, {EGamestate::Gameplay}), "load");
    AddSystem<RecorderN<5>>(AddSetup(EGamestate::Gameplay, {}), "play");
    installer->useArray = true;
    // Menu allows only Loading, so the step to Gameplay succeeds only because the nested change
    // has made Loading current by then; Loading does allow Gameplay.
    installer->gameStatesOrder = {EGamestate::Menu, EGamestate::Gameplay};
    std::vector<EGamestate> seenInInit;
    first->onInit = [&] {
        seenInInit.push_back(Bootstrap::GetCurrentGamestate());
        Bootstrap::ChangeGameState(EGamestate::Loading);
    };
    load->onInit = [&] { seenInInit.push_back(Bootstrap::GetCurrentGamestate()); };
    // The capture must exist before Start, since the whole chain runs within the first frame.
    engine::LogCapture log;
    Start();

    EXPECT_EQ(Calls(), (std::vector<std::string>{"open Menu", "m1.init", "open Loading", "load.init", "m2.init",
                                                 "open FrameRate", "hb.init", "open Gameplay", "play.init"}));
    EXPECT_EQ(log.Texts(), (std::vector<std::string>{"State changed to Loading!", "State changed to Gameplay!"}));
    // The first state is current while it activates; a new state only once its change returns.
    EXPECT_EQ(seenInInit, (std::vector<EGamestate>{EGamestate::Menu, EGamestate::Menu}));
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Gameplay);
}

// Steps of the start-up order obey the same transitions and log the same line as a requested
// change, but they leave out what Bootstrap adds: lastState keeps its seeded value and the event
// is not raised.
TEST_F(GameStates, StartupOrderSwitchesThroughTheMachineWithoutBootstrap) {
    AddSystem<RecorderN<1>>(AddSetup(EGamestate::Menu, {EGamestate::Settings}), "menu");
    AddSystem<RecorderN<2>>(AddSetup(EGamestate::Settings, {}), "settings");
    installer->useArray = true;
    installer->gameStatesOrder = {EGamestate::Menu, EGamestate::Settings};
    Bootstrap::lastState = EGamestate::Waiting;
    int requests = 0;
    engine::LogCapture log;
    // Start() would end the build and step at once. Doing both by hand leaves a gap between
    // Bootstrap's creation and its start step in which to subscribe.
    scene.EndBuild();
    // Subscribed after Bootstrap's creation emptied the event, before its start.
    engine::Subscription probe = Bootstrap::OnStateChangedEvent.Subscribe([&](EGamestate) { ++requests; });
    host.Step();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"menu.init", "settings.init"}));
    EXPECT_EQ(log.Texts(), std::vector<std::string>{"State changed to Settings!"});
    EXPECT_EQ(Bootstrap::GetCurrentGamestate(), EGamestate::Settings);
    EXPECT_EQ(Bootstrap::GetLastGamestate(), EGamestate::Waiting);
    EXPECT_EQ(requests, 0);
}

// Flags of plain states, driven without an installer.
struct StateFlags : ::testing::Test {
    testing_support::HeadlessApp host;
    // Owns the states behind the raw pointers that State() returns. It is declared after host, so
    // the states are destroyed before the scene that holds their systems.
    std::vector<std::unique_ptr<GameState>> keep;
    Recorder* Make(const char* label) {
        // The same class can serve for several systems here because nothing is registered in a
        // system table, where a class may appear once.
        auto* r = host.Scene().CreateNode(label)->AddComponent<RecorderN<9>>();
        r->label = label;
        return r;
    }
    GameState* State(EGamestate key, bool restarting, Recorder* system) {
        keep.push_back(std::make_unique<GameState>(key, restarting, std::vector<EGamestate>{},
                                                   std::vector<GameSystem*>{system}));
        return keep.back().get();
    }
    void SetUp() override { Journal().clear(); }
};

// Shared runs after a and before b. Leaving a does not dispose it, since it is not restarting, so
// it still counts as initialised when b activates it and no second shared.init appears.
TEST_F(StateFlags, SharedNonRestartingSubstateInitialisesOnlyOnce) {
    GameState* shared = State(EGamestate::Shared, false, Make("shared"));
    GameState* a = State(EGamestate::Menu, false, Make("a"));
    GameState* b = State(EGamestate::Gameplay, false, Make("b"));
    a->ContactStates({}, {shared});
    b->ContactStates({shared}, {});
    a->Activate();
    a->Deactivate(false);
    b->Activate();
    EXPECT_EQ(Journal(), (std::vector<std::string>{"a.init", "shared.init", "b.init"}));
}

// Deactivate(false) disposes a state that is both restarting and initialised, and then clears the
// initialised mark. Three calls therefore give two disposals: none before activation, one after
// it, and one forced by passing true.
TEST_F(StateFlags, DisposalFollowsTheRestartingAndInitialisedFlags) {
    GameState* r = State(EGamestate::Loading, true, Make("r"));
    r->Deactivate(false);  // never initialised: nothing to dispose
    EXPECT_TRUE(Journal().empty());
    r->Activate();
    r->Deactivate(false);
    EXPECT_FALSE(r->IsInited());
    r->Deactivate(true);  // a restart disposes again, whatever the flags
    EXPECT_EQ(Journal(), (std::vector<std::string>{"r.init", "r.dispose", "r.dispose"}));
}

// Positions do not match between the lists: r is at index 1 in Systems() but at index 0 in
// InitingSystem(), because the system without a capability is left out there.
TEST_F(StateFlags, CapabilitiesAreSplitOncePreservingChildOrder) {
    auto* bare = host.Scene().CreateNode("bare")->AddComponent<Bare>();
    Recorder* r = Make("r");
    GameState s(EGamestate::Menu, false, {}, {bare, r});
    ASSERT_EQ(s.Systems().size(), 2u);
    EXPECT_EQ(s.Systems()[0].Get(), bare);  // kept, on no list
    ASSERT_EQ(s.InitingSystem().size(), 1u);
    EXPECT_EQ(s.InitingSystem()[0].system.Get(), r);
    EXPECT_EQ(s.DisposingSystem().size(), 1u);
    EXPECT_TRUE(s.UpdateSystems().empty());  // unset until the first activation
    s.Activate();
    EXPECT_EQ(s.UpdateSystems().size(), 1u);  // no routine owner: restored at once
}

// The state is built with both systems and is not told that one is destroyed. Each later pass over
// its lists has to skip the dead entry by itself and still reach the one behind it.
TEST_F(StateFlags, ASystemWhoseNodeIsDestroyedIsNeverCalledAgain) {
    Recorder* gone = Make("gone");
    Recorder* kept = Make("kept");
    GameState s(EGamestate::Loading, true, {}, {gone, kept});
    s.Activate();
    host.Scene().Destroy(gone->GetNode());
    host.Step();  // the node goes at the end of the frame
    Journal().clear();

    s.RunUpdate();
    s.RunFixedUpdate();
    s.Deactivate(false);
    s.Activate();
    s.Deactivate(true);
    EXPECT_EQ(Journal(), (std::vector<std::string>{"kept.update", "kept.fixed", "kept.dispose", "kept.init",
                                                   "kept.dispose"}));
}
