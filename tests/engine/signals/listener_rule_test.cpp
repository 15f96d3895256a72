/*
 * Checks what happens when a listener changes the listener list while that list is being raised.
 * RunTable builds a fresh Fixture for each table case, lets setUp fill it through a Front, raises
 * twice and compares the log of each raise and then the number of listeners left. Callbacks append
 * names to one shared log, so an expected vector fixes both who was called and in what order.
 * Subscriptions held by the fixture or by components keep listeners in the list, and resetting or
 * destroying one takes its listener out. The tests after the table cover Signal's order argument,
 * a list destroyed mid-raise, and allocations.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/signals/Signal.h"
#include "support/AllocationCounter.h"

// Event and Signal share one listener list, so they must agree on what a
// change made during a raise does. Every case runs against both.
namespace {
using engine::Subscription;

// The two front ends behind one face, so one table drives both.
struct Front {
    // Fixture owns its front through a pointer to this base, so the Event or Signal inside is
    // destroyed only if this is virtual.
    virtual ~Front() = default;
    virtual Subscription Add(std::function<void()> f) = 0;
    virtual void Raise() = 0;
    virtual void Clear() = 0;
    virtual size_t Count() const = 0;
};
struct EventFront : Front {
    engine::Event<> e;
    Subscription Add(std::function<void()> f) override { return e.Subscribe(std::move(f)); }
    void Raise() override { e.Raise(); }
    void Clear() override { e.Clear(); }
    size_t Count() const override { return e.ListenerCount(); }
};
struct SignalFront : Front {
    engine::Signal<> s;
    Subscription Add(std::function<void()> f) override { return s.AddListener(std::move(f)); }
    void Raise() override { s.Dispatch(); }
    void Clear() override { s.RemoveAllListeners(); }
    size_t Count() const override { return s.ListenerCount(); }
};

// A component that listens for as long as it lives.
struct Listener : engine::Component {
    // Destroyed with the component, which is what removes the listener; no other cleanup code is
    // involved.
    Subscription sub;
};

// Callbacks capture the fixture's address, so it must stay in place once setUp has run. Members
// die in reverse order: the scene and the subscriptions go before the log and the front they refer
// to.
struct Fixture {
    std::unique_ptr<Front> front;
    std::vector<std::string> log;
    std::vector<Subscription> subs;  // by index: "a" is 0, "b" is 1, ...
    Subscription extra;
    engine::Scene scene;
    // Above zero while a nested raise runs.
    int depth = 0;

    std::function<void()> Mark(std::string what) {
        return [this, what] { log.push_back(what); };
    }
    // A listener named `what` that runs `then` after logging itself.
    void Listen(std::string what, std::function<void()> then = {}) {
        // `then` is copied in and runs after the name is logged, so a listener that removes itself
        // or clears the list still shows up in the log.
        subs.push_back(front->Add([this, what, then] {
            log.push_back(what);
            if (then) then();
        }));
    }
};

struct Case {
    const char* name;
    std::function<void(Fixture&)> setUp;
    std::vector<std::string> firstRaise;
    std::vector<std::string> secondRaise;
    // Counted after both raises, not after the first.
    size_t countAfter;
};

const std::vector<Case>& Cases() {
    static const std::vector<Case> cases{
        {"a later listener removed by an earlier one is not called in that raise",
         [](Fixture& f) {
             // subs[1] does not exist yet when this lambda is made; it is looked up during the
             // raise, when "b" has been added.
             f.Listen("a", [&f] { f.subs[1].Reset(); });
             f.Listen("b");
             f.Listen("c");
         },
         {"a", "c"}, {"a", "c"}, 2},
        {"a listener that removes itself finishes and is gone",
         [](Fixture& f) {
             f.Listen("a", [&f] { f.subs[0].Reset(); });
             f.Listen("b");
         },
         {"a", "b"}, {"b"}, 1},
        {"a listener added during a raise is first called by the next",
         [](Fixture& f) {
             f.Listen("a", [&f] {
                 // Adds once only, so the second raise finds the same "new" in the list and the
                 // count stays at 3.
                 if (!f.extra.Active()) f.extra = f.front->Add(f.Mark("new"));
             });
             f.Listen("b");
         },
         {"a", "b"}, {"a", "b", "new"}, 3},
        {"a clear during a raise stops the rest of it",
         [](Fixture& f) {
             f.Listen("a", [&f] { f.front->Clear(); });
             f.Listen("b");
         },
         {"a"}, {}, 0},
        {"a listener added after a clear in the same raise is heard next time",
         [](Fixture& f) {
             f.Listen("a", [&f] {
                 f.front->Clear();
                 // Only this listener is left afterwards, although subs still holds the handles of
                 // "a" and "b".
                 f.extra = f.front->Add(f.Mark("new"));
             });
             f.Listen("b");
         },
         {"a"}, {"new"}, 1},
        {"a raise nested in a listener sees an add made before it, the outer raise does not",
         [](Fixture& f) {
             f.Listen("a", [&f] {
                 // extra is already active in the nested raise and in the second outer one, so "a"
                 // only logs there. The first raise thus gives "a", then the nested "a", "b",
                 // "new", then the outer "b".
                 if (f.depth > 0 || f.extra.Active()) return;
                 f.extra = f.front->Add(f.Mark("new"));
                 ++f.depth;
                 f.front->Raise();
                 --f.depth;
             });
             f.Listen("b");
         },
         {"a", "a", "b", "new", "b"}, {"a", "b", "new"}, 3},
        {"a component destroyed by an earlier listener is never called",
         [](Fixture& f) {
             engine::Node* owner = f.scene.CreateNode("owner");
             Listener* l = owner->AddComponent<Listener>();
             // A Ref instead of the raw pointer: on the second raise the node is gone, the Ref
             // tests false and nothing is destroyed twice.
             f.Listen("a", [&f, owner = engine::Ref<engine::Node>(owner)] {
                 if (owner) f.scene.DestroyImmediate(owner.Get());
             });
             l->sub = f.front->Add(f.Mark("owner"));
             f.Listen("b");
         },
         {"a", "b"}, {"a", "b"}, 2},
        {"a scene torn down by an earlier listener takes its components' listeners along",
         [](Fixture& f) {
             // The extra shared_ptr lets the lambdas share one owner of the scene, so the listener
             // below can drop the scene for all of them.
             auto level = std::make_shared<std::unique_ptr<engine::Scene>>(std::make_unique<engine::Scene>());
             auto join = [&f, level](const char* name) {
                 (*level)->CreateNode(name)->AddComponent<Listener>()->sub = f.front->Add(f.Mark(name));
             };
             join("first");
             // Logs nothing, and is the one listener left: its subscription lives in the fixture,
             // not in the scene. Its second call resets an already empty pointer, which does
             // nothing.
             f.subs.push_back(f.front->Add([level] { level->reset(); }));
             join("second");
         },
         {"first"}, {}, 1},
    };
    return cases;
}

template <class T>
void RunTable() {
    for (const Case& c : Cases()) {
        Fixture f;
        // Must come before setUp, which adds its listeners through the front.
        f.front = std::make_unique<T>();
        c.setUp(f);
        f.front->Raise();
        EXPECT_EQ(f.log, c.firstRaise) << c.name;
        f.log.clear();
        f.front->Raise();
        EXPECT_EQ(f.log, c.secondRaise) << c.name;
        EXPECT_EQ(f.front->Count(), c.countAfter) << c.name;
    }
}

TEST(ListenerRule, EventFollowsTheRuleDuringARaise) { RunTable<EventFront>(); }
TEST(ListenerRule, SignalFollowsTheRuleDuringADispatch) { RunTable<SignalFront>(); }

TEST(ListenerRule, SignalOrderHoldsForListenersAddedDuringADispatch) {
    engine::Signal<> s;
    std::vector<std::string> log;
    Subscription late, early;
    // No order given, which places "mid" between -1 and 5. "early" sorts ahead of it but is added
    // during the first dispatch, so it is first heard in the second.
    Subscription mid = s.AddListener([&] {
        log.push_back("mid");
        if (!early.Active()) early = s.AddListener([&] { log.push_back("early"); }, -1);
    });
    Subscription last = s.AddListener([&] { log.push_back("last"); }, 5);
    s.Dispatch();
    s.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"mid", "last", "early", "mid", "last"}));
}

TEST(ListenerRule, DestroyingTheListFromAListenerEndsTheRaise) {
    auto e = std::make_unique<engine::Event<>>();
    int after = 0;
    // Destroys the event whose Raise is still on the stack; Raise must then return without reading
    // its own members or calling the next listener.
    Subscription a = e->Subscribe([&] { e.reset(); });
    Subscription b = e->Subscribe([&] { ++after; });
    e->Raise();
    EXPECT_EQ(after, 0);
    a.Reset();  // the list is gone: must not touch it
}

TEST(ListenerRule, SteadyRaisesAllocateNothing) {
    engine::Event<int> e;
    engine::Signal<int> s;
    int sum = 0;
    std::vector<Subscription> subs;
    for (int i = 0; i < 8; ++i) {
        subs.push_back(e.Subscribe([&sum](int v) { sum += v; }));
        subs.push_back(s.AddListener([&sum](int v) { sum += v; }, i % 3));
    }
    // One raise of each before counting starts, so that anything set up on first use is not
    // counted.
    e.Raise(1);
    s.Dispatch(1);
    long before = AllocationCount();
    for (int frame = 0; frame < 100; ++frame) {
        e.Raise(1);
        s.Dispatch(1);
    }
    EXPECT_EQ(AllocationCount() - before, 0);
    // 8 listeners on each of the two lists make 16, each adding 1 in the first raise and in the
    // 100 counted ones: 1616.
    EXPECT_EQ(sum, 16 * 101);
}

}  // namespace
