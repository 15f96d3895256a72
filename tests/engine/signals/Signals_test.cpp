/*
 * Checks signals that exist once per type: payload delivery, listener order, and removal through
 * the Subscription that AddListener returns. Most listeners append a word to the fixture's log,
 * which then shows who ran and in what sequence. Because a signal outlives the test that uses it,
 * the fixture clears them all on teardown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/scene/Scene.h"
#include "engine/signals/Signals.h"

namespace {
using engine::Signals;
using engine::Subscription;

struct ScrollSignal : engine::Signal<engine::Node*> {};
struct CloseSignal : engine::Signal<> {};
struct ScoreSignal : engine::Signal<int, std::string> {};

class SignalsTest : public ::testing::Test {
protected:
    void TearDown() override { Signals::ClearAll(); }
    std::vector<std::string> log;
    // The text is copied into the listener, but the log is reached through the fixture, so the
    // listener must not run after the fixture is gone.
    auto Mark(std::string what) {
        return [this, what] { log.push_back(what); };
    }
};

TEST_F(SignalsTest, OneInstancePerTypeCarryingItsPayload) {
    EXPECT_EQ(&Signals::Get<ScrollSignal>(), &Signals::Get<ScrollSignal>());
    engine::Scene scene;
    engine::Node* icon = scene.CreateNode("icon");
    engine::Node* got = nullptr;
    int score = 0;
    std::string name;
    // The subscriptions are named to keep them alive: a discarded one would remove its listener
    // before the dispatch.
    Subscription a = Signals::Get<ScrollSignal>().AddListener([&](engine::Node* n) { got = n; });
    Subscription b = Signals::Get<ScoreSignal>().AddListener([&](int s, std::string text) {
        score = s;
        name = text;
    });
    Signals::Get<ScrollSignal>().Dispatch(icon);
    Signals::Get<ScoreSignal>().Dispatch(7, "seven");
    EXPECT_EQ(got, icon);
    EXPECT_EQ(score, 7);
    EXPECT_EQ(name, "seven");
}

TEST_F(SignalsTest, ListenersRunByOrderThenBySubscription) {
    auto& signal = Signals::Get<CloseSignal>();
    // Lower numbers run first, whatever the sequence of subscribing: -5, 0, 0, 10. The default
    // order equals an explicit 0, so the two zeros fall back to who subscribed first.
    Subscription s1 = signal.AddListener(Mark("late"), 10);
    Subscription s2 = signal.AddListener(Mark("zero-a"));
    Subscription s3 = signal.AddListener(Mark("early"), -5);
    Subscription s4 = signal.AddListener(Mark("zero-b"), 0);
    signal.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"early", "zero-a", "zero-b", "late"}));
}

TEST_F(SignalsTest, DroppingTheSubscriptionRemovesTheListener) {
    auto& signal = Signals::Get<CloseSignal>();
    Subscription kept = signal.AddListener(Mark("kept"));
    {
        Subscription scoped = signal.AddListener(Mark("scoped"));
        signal.Dispatch();
    }
    signal.Dispatch();
    // The first dispatch reaches both listeners, the second only the one whose subscription
    // outlived the inner block.
    EXPECT_EQ(log, (std::vector<std::string>{"kept", "scoped", "kept"}));
    EXPECT_EQ(signal.ListenerCount(), 1u);
}

TEST_F(SignalsTest, ChangesDuringADispatchApplyFromTheNextOne) {
    auto& signal = Signals::Get<CloseSignal>();
    // Declared ahead of the first listener, which captures both by reference and changes them
    // while it runs.
    Subscription second;
    Subscription added;
    Subscription first = signal.AddListener([&] {
        log.push_back("first");
        second.Reset();  // its owner went away: it must not be called any more
        // Subscribes just once; otherwise the second dispatch would replace the subscription.
        if (!added.Active()) added = signal.AddListener(Mark("added"), -1);
    });
    second = signal.AddListener(Mark("second"));
    signal.Dispatch();
    // Removal takes effect at once, so "second" is never logged, while the new listener waits for
    // the next dispatch. There its order of -1 puts it before "first".
    EXPECT_EQ(log, (std::vector<std::string>{"first"}));
    signal.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "added", "first"}));
}

TEST_F(SignalsTest, ClearAllEmptiesEverySignalAndLeavesSubscriptionsInert) {
    Subscription a = Signals::Get<CloseSignal>().AddListener(Mark("close"));
    Subscription b = Signals::Get<ScrollSignal>().AddListener([this](engine::Node*) { log.push_back("scroll"); });
    Signals::ClearAll();
    Signals::Get<CloseSignal>().Dispatch();
    Signals::Get<ScrollSignal>().Dispatch(nullptr);
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(Signals::Get<CloseSignal>().ListenerCount(), 0u);
    a.Reset();  // harmless after the clear
    // A cleared signal stays usable and accepts new listeners.
    Subscription c = Signals::Get<CloseSignal>().AddListener(Mark("after"));
    Signals::Get<CloseSignal>().Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"after"}));
}

TEST_F(SignalsTest, ClearAllFromInsideADispatchStopsTheRest) {
    auto& signal = Signals::Get<CloseSignal>();
    Subscription a = signal.AddListener([&] {
        log.push_back("restart");
        Signals::ClearAll();  // a game restart from a listener
    });
    Subscription b = signal.AddListener(Mark("after"));
    signal.Dispatch();
    // The clear also removed the listener that called it, so this second dispatch logs nothing and
    // "restart" appears once.
    signal.Dispatch();
    EXPECT_EQ(log, (std::vector<std::string>{"restart"}));
}

}  // namespace
