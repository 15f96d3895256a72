/*
 * Covers event subscriptions, seeded random ranges and log capture. A Subscription owns its
 * listener: the listener is called for as long as the handle lives, and the handle may outlast the
 * event. Random and Log keep static state, so the tests seed or start a capture before they read
 * results.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"

using engine::Event;
using engine::Subscription;

TEST(Event, CallsListenersInSubscriptionOrder) {
    Event<int> e;
    std::vector<std::string> calls;
    // The handle has to be kept in a variable, since a discarded one would end the subscription at
    // once.
    Subscription a = e.Subscribe([&](int v) { calls.push_back(engine::Format("a{0}", v)); });
    Subscription b = e.Subscribe([&](int v) { calls.push_back(engine::Format("b{0}", v)); });
    e.Raise(1);
    EXPECT_EQ(calls, (std::vector<std::string>{"a1", "b1"}));
    EXPECT_EQ(e.ListenerCount(), 2u);
}

TEST(Event, ListenerGoesAwayWithItsOwner) {
    Event<> e;
    int calls = 0;
    struct Owner {
        Subscription sub;
    };
    {
        // The handle is a member, so leaving this scope removes the listener without an explicit
        // call.
        Owner owner{e.Subscribe([&] { ++calls; })};
        e.Raise();
    }
    e.Raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(e.ListenerCount(), 0u);
}

TEST(Event, ClearDropsEveryListenerAndSubscriptionsOutliveTheEvent) {
    // Declared outside the inner scope so that it is destroyed after the event.
    Subscription survivor;
    int calls = 0;
    {
        Event<> e;
        Subscription s = e.Subscribe([&] { ++calls; });
        survivor = e.Subscribe([&] { ++calls; });
        e.Clear();
        e.Raise();
        EXPECT_EQ(e.ListenerCount(), 0u);
    }
    survivor.Reset();  // the event is gone: must not touch it
    EXPECT_EQ(calls, 0);
}

TEST(Random, SameSeedSameSequenceAndRangesHold) {
    engine::Random::Seed(42);
    std::vector<int> first;
    // The upper bound is excluded, leaving seven values from -3 to 3; 200 draws are enough to meet
    // both ends.
    for (int i = 0; i < 200; ++i) first.push_back(engine::Random::Range(-3, 4));
    engine::Random::Seed(42);
    for (int i = 0; i < 200; ++i) EXPECT_EQ(engine::Random::Range(-3, 4), first[size_t(i)]);
    bool sawMin = false, sawMaxMinusOne = false;
    for (int v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LT(v, 4);
        sawMin |= v == -3;
        sawMaxMinusOne |= v == 3;
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    // An empty range returns its lower bound.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    for (int i = 0; i < 1000; ++i) {
        float f = engine::Random::Range(0.5f, 0.75f);
        EXPECT_GE(f, 0.5f);
        // The float version may return its upper bound, unlike the integer one.
        EXPECT_LE(f, 0.75f);
    }
}

TEST(Log, CaptureReceivesLinesAndFormatFillsPlaceholders) {
    // Collects the lines logged while it exists, so it comes before the first log call.
    engine::LogCapture capture;
    engine::Log::Info(engine::Format("Not allowed transition from {0} to {1}!", "Menu", 3));
    engine::Log::Error("broken");
    ASSERT_EQ(capture.Lines().size(), 2u);
    EXPECT_EQ(capture.Lines()[0].text, "Not allowed transition from Menu to 3!");
    EXPECT_EQ(capture.Lines()[1].level, engine::LogLevel::Error);
    // Placeholders are filled by index, not by order of appearance, and one without a matching
    // argument stays in the text.
    EXPECT_EQ(engine::Format("{1}{0}{2}", "a", "b"), "ba{2}");
}
