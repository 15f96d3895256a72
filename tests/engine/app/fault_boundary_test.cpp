/*
 * Makes a callback throw at one dispatch point after another and checks that the fault is logged
 * once while the next callback in line still runs. Each table case arranges its fault in a fresh
 * World; probes, routines and lambdas either throw or write to a shared journal, and the test then
 * searches the captured log and that journal. Building a World empties the journal, so it has to
 * come before the case runs. A last test checks how a failing lambda listener is named in the log.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/animation/AnimationSystem.h"
#include "engine/animation/Animator.h"
#include "engine/animation/AnimatorControllerJson.h"
#include "engine/core/Event.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/SphereCollider.h"
#include "engine/routines/Routine.h"
#include "engine/signals/Signal.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessApp.h"

// A fault in one call chain ends that chain only: each dispatch boundary of
// the engine logs one line naming the class, the node and the message, and
// goes on with the next component or listener.
namespace {
using engine::Collider;
using engine::Node;

// One list for the whole test binary, created on first use, so that lambdas and routines without
// captures can write to it. It outlives each World, whose constructor clears it.
std::vector<std::string>& Journal() {
    static std::vector<std::string> journal;
    return journal;
}

// Every hook either throws (the one named in `fails`, once) or notes itself.
struct Probe : engine::Component {
    std::string fails;
    void Hit(const char* hook) {
        // The name is cleared before the throw, as nothing after the throw would run. The probe
        // therefore fails once and notes the same hook normally on later frames, which the check
        // for exactly one fault relies on.
        if (fails == hook) {
            fails.clear();
            throw std::runtime_error(std::string("boom in ") + hook);
        }
        // Gives entries such as "next OnFrame", the form the cases expect in their after field.
        Journal().push_back(GetNode()->Name() + " " + hook);
    }
    void OnCreate() override { Hit("OnCreate"); }
    void OnEnable() override { Hit("OnEnable"); }
    void OnDisable() override { Hit("OnDisable"); }
    void OnStart() override { Hit("OnStart"); }
    void OnFrame() override { Hit("OnFrame"); }
    void OnLateFrame() override { Hit("OnLateFrame"); }
    void OnPhysicsStep() override { Hit("OnPhysicsStep"); }
    void OnContactEnter(Collider&) override { Hit("OnContactEnter"); }
    void OnAnimationEvent(std::string_view) override { Hit("OnAnimationEvent"); }
    void OnDestroy() override { Hit("OnDestroy"); }
};

constexpr const char* kBlinkController = R"({
  "parameters": [],
  "clips": [ {"name": "Blink", "builder": "AttackLunge", "target": "Body", "length": 0.1, "hitTime": 0.02} ],
  "states": [ {"name": "Blink", "clip": "Blink", "loop": true} ]
})";

// The throw comes after a suspension, so it happens when the routine is resumed and not in the
// code that started it.
engine::Routine FailAfterAFrame() {
    co_await engine::NextFrame();
    throw std::runtime_error("boom in a routine");
}
engine::Routine NoteAfterAFrame() {
    co_await engine::NextFrame();
    Journal().push_back("next routine");
}

// Member order matters: host comes first because tweens and animation take its app in their
// initializers. Destruction runs in reverse, so the subscriptions go before the event and signal
// they came from, and the host goes last.
struct World {
    testing_support::HeadlessApp host;
    engine::PhysicsWorld physics;
    engine::TweenManager tweens{host.app};
    engine::AnimationSystem animation{host.app};
    engine::Event<> event;
    engine::Signal<int> signal;
    std::vector<engine::Subscription> subs;

    World() {
        physics.Install(host.app);
        // Without this, a note left by an earlier case could satisfy the check of a later one.
        Journal().clear();
    }
    // Two nodes side by side: the first one's probe fails in `hook`.
    std::pair<Probe*, Probe*> Pair(const std::string& hook) {
        // The failing probe is created first so that the other one stands behind it in line. Its
        // hook is named only after AddComponent has returned, too late for any hook that runs
        // inside that call.
        Probe* first = host.Scene().CreateNode("first")->AddComponent<Probe>();
        first->fails = hook;
        Probe* next = host.Scene().CreateNode("next")->AddComponent<Probe>();
        return {first, next};
    }
};

struct Case {
    // Only a label for failed checks; the fault itself is set up in run.
    const char* boundary;
    // Arranges the fault and drives the world until the boundary has run.
    std::function<void(World&)> run;
    // May be just a part of the line. Some cases give the full text, others stop at the class
    // name.
    const char* logged;  // the line's text
    const char* after;   // what the next one in line did all the same
};

// Creates the pair between BeginBuild and EndBuild, so that the failing hook is named before
// OnCreate and OnEnable run. Created outside a build, the probe could pass those hooks before it
// knew that it should fail.
void BuildAndStep(World& w, const char* hook, int frames = 1) {
    w.host.Scene().BeginBuild();
    w.Pair(hook);
    w.host.Scene().EndBuild();
    w.host.Step(frames);
}

// Built once and kept. The lambdas capture nothing and get their World as an argument, so no case
// holds on to a world that is gone.
const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"OnCreate", [](World& w) { BuildAndStep(w, "OnCreate"); },
         "OnCreate of (anonymous namespace)::Probe on node \"first\" failed and was abandoned: boom in OnCreate",
         "next OnCreate"},
        {"OnEnable", [](World& w) { BuildAndStep(w, "OnEnable"); }, "OnEnable of (anonymous namespace)::Probe",
         "next OnEnable"},
        {"OnStart", [](World& w) { BuildAndStep(w, "OnStart"); }, "OnStart of (anonymous namespace)::Probe",
         "next OnStart"},
        {"OnFrame", [](World& w) { BuildAndStep(w, "OnFrame"); }, "OnFrame of (anonymous namespace)::Probe",
         "next OnFrame"},
        {"OnLateFrame", [](World& w) { BuildAndStep(w, "OnLateFrame"); },
         "OnLateFrame of (anonymous namespace)::Probe", "next OnLateFrame"},
        {"OnPhysicsStep", [](World& w) { BuildAndStep(w, "OnPhysicsStep", 3); },
         "OnPhysicsStep of (anonymous namespace)::Probe", "next OnPhysicsStep"},
        {"OnDisable",
         [](World& w) {
             auto [first, next] = w.Pair("OnDisable");
             // The throw happens inside this call. If it got out, the second SetActive would never
             // run and "next OnDisable" would be missing from the journal.
             first->GetNode()->SetActive(false);
             next->GetNode()->SetActive(false);
         },
         "OnDisable of (anonymous namespace)::Probe", "next OnDisable"},
        {"OnDestroy",
         [](World& w) {
             auto [first, next] = w.Pair("OnDestroy");
             w.host.Scene().Destroy(first->GetNode());
             w.host.Scene().Destroy(next->GetNode());
             w.host.Step();
         },
         "OnDestroy of (anonymous namespace)::Probe", "next OnDestroy"},
        {"OnContactEnter",
         [](World& w) {
             // Neither node is moved, so both spheres lie at the same default position and
             // overlap. Each probe is told of the contact from its own side: the zone's throws,
             // the other's makes the note. The second node is called "next" because journal
             // entries begin with the node's name.
             Node* zone = w.host.Scene().CreateNode("zone");
             zone->AddComponent<engine::SphereCollider>()->isTrigger = true;
             zone->AddComponent<Probe>()->fails = "OnContactEnter";
             Node* other = w.host.Scene().CreateNode("next");
             other->AddComponent<engine::SphereCollider>()->isTrigger = true;
             other->AddComponent<Probe>();
             w.host.Step(3);
         },
         "OnContactEnter of (anonymous namespace)::Probe on node \"zone\"", "next OnContactEnter"},
        {"OnAnimationEvent",
         [](World& w) {
             // Both probes sit on the same node here, so this case checks that one event still
             // reaches the second component after the first has thrown.
             Node* model = w.host.Scene().CreateNode("model");
             w.host.Scene().CreateNode("Body", model);
             std::string error;
             model->AddComponent<engine::Animator>()->SetController(
                 engine::ParseAnimatorController(kBlinkController, "animation/blink.json", error));
             model->AddComponent<Probe>()->fails = "OnAnimationEvent";
             model->AddComponent<Probe>();
             w.host.Step(4);
         },
         "OnAnimationEvent of (anonymous namespace)::Probe on node \"model\"", "model OnAnimationEvent"},
        {"routine",
         [](World& w) {
             // The probes serve only as owners in this case. The fault lies in the routine, and
             // the log line names the class and node of the component it was started on.
             auto [first, next] = w.Pair("");
             engine::StartRoutine(first, FailAfterAFrame());
             engine::StartRoutine(next, NoteAfterAFrame());
             w.host.Step(2);
         },
         "routine of (anonymous namespace)::Probe on node \"first\" failed and was abandoned: boom in a routine",
         "next routine"},
        {"delayed call",
         [](World& w) {
             auto [first, next] = w.Pair("");
             engine::InvokeNextFrame(first, [] { throw std::runtime_error("boom in a call"); });
             engine::InvokeNextFrame(next, [] { Journal().push_back("next call"); });
             w.host.Step(2);
         },
         "delayed call of (anonymous namespace)::Probe on node \"first\" failed and was abandoned: boom in a call",
         "next call"},
        {"tween callback",
         [](World& w) {
             auto [first, next] = w.Pair("");
             // At 0.01 seconds both tweens are meant to finish within the steps below, which is
             // when their callbacks run.
             engine::Tween::ScaleLocal(first->GetNode(), 2.0f, 0.01f).OnComplete([] {
                 throw std::runtime_error("boom in a tween");
             });
             engine::Tween::ScaleLocal(next->GetNode(), 2.0f, 0.01f).OnComplete([] {
                 Journal().push_back("next tween");
             });
             w.host.Step(3);
         },
         "tween callback of ", "next tween"},
        {"event listener",
         [](World& w) {
             w.subs.push_back(w.event.Subscribe([] { throw std::runtime_error("boom in a listener"); }));
             w.subs.push_back(w.event.Subscribe([] { Journal().push_back("next listener"); }));
             // The listeners run inside Raise, so no frame is stepped. An exception that got past
             // the boundary would leave the case and fail the test.
             w.event.Raise();
         },
         "listener of ", "next listener"},
        {"signal listener",
         [](World& w) {
             // std::out_of_range does not derive from std::runtime_error, which the other cases
             // throw, so a boundary catching only the latter would fail here.
             w.subs.push_back(w.signal.AddListener([](int) { throw std::out_of_range("boom in a signal"); }));
             w.subs.push_back(w.signal.AddListener([](int v) { Journal().push_back(engine::Format("next {0}", v)); }));
             w.signal.Dispatch(3);
         },
         "failed and was abandoned: boom in a signal", "next 3"},
    };
    return cases;
}

TEST(FaultBoundary, AFaultEndsItsOwnCallChainAndTheNextOneRuns) {
    for (const Case& c : Cases()) {
        World w;
        // Declared after the World, so lines logged while the world is set up are not counted, and
        // the capture ends before the world is torn down.
        engine::LogCapture log;
        c.run(w);
        EXPECT_EQ(log.Count(c.logged), 1) << c.boundary << "\n" << testing::PrintToString(log.Texts());
        // The check above shows that the expected line came once; this count shows that no other
        // fault was logged beside it, for example by the neighbour.
        int faults = 0;
        for (const engine::LogLine& line : log.Lines())
            faults += line.level == engine::LogLevel::Error && line.text.find("failed and was abandoned") != std::string::npos;
        EXPECT_EQ(faults, 1) << c.boundary;
        EXPECT_NE(std::find(Journal().begin(), Journal().end(), c.after), Journal().end())
            << c.boundary << "\n" << testing::PrintToString(Journal());
        w.host.Step();  // and the game goes on
    }
}

TEST(FaultBoundary, AFailingListenerIsNamedByWhereItWasWritten) {
    engine::Event<> event;
    engine::LogCapture log;
    // The lambda has no name of its own, so it is written inside a named member function whose
    // name the log line has to contain. The owner is declared after the event, so its subscription
    // is destroyed first.
    struct Owner {
        engine::Subscription sub;
        void Listen(engine::Event<>& e) {
            sub = e.Subscribe([] { throw std::runtime_error("no key"); });
        }
    } owner;
    owner.Listen(event);
    event.Raise();
    EXPECT_EQ(log.Count("Owner::Listen"), 1) << testing::PrintToString(log.Texts());
}

}  // namespace
