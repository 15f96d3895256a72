/*
 * Checks when coroutines resume, what stops them and that their memory is reused. A headless app
 * moves the clock by a fixed 0.1 seconds per step, and the Waiter component notes the frame number
 * each time one of its routines resumes. Tests start routines with that component as owner, step
 * the app and compare the noted frames. The count of live routines shows whether finished or
 * stopped ones were dropped.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "support/AllocationCounter.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Owns the routines and also holds their results, so a test must not read the lists after
// destroying its node.
struct Waiter : Component {
    std::vector<long> resumedAt;  // frame numbers
    Routine WaitThenNote(float seconds) {
        co_await WaitSeconds(seconds);
        resumedAt.push_back(Time::FrameCount());
    }
    Routine WaitRealThenNote(float seconds) {
        co_await WaitRealSeconds(seconds);
        realResumedAt.push_back(Time::FrameCount());
    }
    std::vector<long> realResumedAt;
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            co_await NextFrame();
            resumedAt.push_back(Time::FrameCount());
        }
    }
};

struct Routines_ : ::testing::Test {
    testing_support::HeadlessApp host{0.1f};  // ten frames per second keeps the arithmetic readable
    Scene& scene = host.Scene();
    Waiter* waiter = scene.CreateNode("w")->AddComponent<Waiter>();
};

}  // namespace

TEST_F(Routines_, WaitResumesOnTheFirstFrameWhoseClockHasReachedIt) {
    host.Step();  // frame 1, clock 0.1
    StartRoutine(waiter, waiter->WaitThenNote(1.0f));  // due at 1.1
    host.Step(9);                                      // frames 2..10, clock 1.0
    EXPECT_TRUE(waiter->resumedAt.empty());
    host.Step();  // frame 11, clock 1.1
    EXPECT_EQ(waiter->resumedAt, std::vector<long>{11});
    // A finished routine leaves the count by itself, with no cleanup by its owner.
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, ScaledClockStretchesWaitsButRealWaitsIgnoreScale) {
    struct Case {
        float scale;
        std::vector<long> gameWaitEnds;  // frames after the start; 0.5 game seconds
    };
    // A frame adds 0.1 times the scale to the game clock. At 0.5 that is 0.05, so 0.5 seconds take
    // 10 frames. At 2 it is 0.2, and the third frame is the first to reach 0.5, at 0.6. At 0 the
    // clock stands still and the wait does not end.
    for (const Case& c : {Case{0.5f, {10}}, Case{2.0f, {3}}, Case{0.0f, {}}}) {
        SCOPED_TRACE(c.scale);
        waiter->resumedAt.clear();
        waiter->realResumedAt.clear();
        Time::SetTimeScale(c.scale);
        const long start = Time::FrameCount();
        StartRoutine(waiter, waiter->WaitThenNote(0.5f));
        StartRoutine(waiter, waiter->WaitRealThenNote(0.5f));  // 0.5 real seconds: 5 frames at any scale
        // Twelve frames are enough for the longest wait that can end, which takes ten.
        host.Step(12);
        for (long& frame : waiter->resumedAt) frame -= start;
        for (long& frame : waiter->realResumedAt) frame -= start;
        EXPECT_EQ(waiter->resumedAt, c.gameWaitEnds);
        EXPECT_EQ(waiter->realResumedAt, std::vector<long>{5});
        // At scale 0 the game wait is still pending here, so it is dropped explicitly.
        Routines::Clear();
    }
}

TEST_F(Routines_, NextFrameResumesOncePerFrameStartingWithTheNext) {
    StartRoutine(waiter, waiter->Frames(3));
    // Starting a routine does not get it past its first wait, so nothing is noted until a step is
    // made.
    EXPECT_TRUE(waiter->resumedAt.empty());
    host.Step(5);
    EXPECT_EQ(waiter->resumedAt, (std::vector<long>{1, 2, 3}));
}

TEST_F(Routines_, OwnerDestroyedOrDeactivatedMidWaitNeverResumes) {
    Waiter* other = scene.CreateNode("o")->AddComponent<Waiter>();
    // The waits are due on the third frame. One owner is destroyed and the other switched off
    // after the first, so both are stopped halfway.
    StartRoutine(waiter, waiter->WaitThenNote(0.3f));
    StartRoutine(other, other->WaitThenNote(0.3f));
    int calls = 0;
    Invoke(waiter, 0.3f, [&] { ++calls; });
    host.Step();
    scene.Destroy(waiter->GetNode());
    other->GetNode()->SetActive(false);
    host.Step();
    other->GetNode()->SetActive(true);  // reactivation does not revive the old routine
    host.Step(5);
    // The destroyed waiter cannot be looked at any more. Its delayed call reports through the
    // local counter instead, and the routine count covers the rest.
    EXPECT_TRUE(other->resumedAt.empty());
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, DelayedCallsAndEndOfFrameOrdering) {
    std::vector<std::string> order;
    struct Late : Component {
        std::vector<std::string>* order = nullptr;
        void OnLateFrame() override { order->push_back("late"); }
    };
    waiter->GetNode()->AddComponent<Late>()->order = &order;
    // The list comes in as a parameter because parameters are copied into the coroutine's frame.
    // Captures would stay in the lambda object, which has to outlive the wait.
    auto endOfFrame = [](std::vector<std::string>* o) -> Routine {
        co_await EndOfFrame();
        o->push_back("end-of-frame");
    };
    host.Step();
    // Drops what the hook wrote during the first step, so the comparison starts with an empty
    // list.
    order.clear();
    // Requested between frames: "next frame" is the coming one, resumed after OnFrame.
    InvokeNextFrame(waiter, [&] { order.push_back("next-frame call"); });
    StartRoutine(waiter, endOfFrame(&order));
    host.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"next-frame call", "late", "end-of-frame"}));
    // A second step shows that the delayed call and the routine ran once, while the hook goes on.
    host.Step();
    EXPECT_EQ(order, (std::vector<std::string>{"next-frame call", "late", "end-of-frame", "late"}));
}

TEST_F(Routines_, ReloadStopsRoutinesOfTheOldScene) {
    Scene::RegisterBuilder(3, [](Scene& s) { s.CreateNode("fresh"); });
    // After two steps the routine still has 98 waits left, so reaching zero below has to come from
    // the reload.
    StartRoutine(waiter, waiter->Frames(100));
    host.Step(2);
    scene.LoadScene(3);
    host.Step(3);
    EXPECT_EQ(Routines::Count(), 0u);
}

TEST_F(Routines_, RoutinesStartedAgainReuseTheFramesOfFinishedOnes) {
    // Two rounds add four notes each, eight in all. Room for 16 keeps the list itself from
    // allocating during the counted round.
    waiter->resumedAt.reserve(16);
    auto startThree = [this] {
        StartRoutine(waiter, waiter->WaitThenNote(0.3f));
        StartRoutine(waiter, waiter->WaitThenNote(0.5f));
        StartRoutine(waiter, waiter->Frames(2));
    };
    startThree();  // the first ones take their frames from the heap
    // The longest wait, 0.5 seconds, ends within five frames, so six steps finish all three
    // routines and free their frames for reuse.
    host.Step(6);
    ASSERT_EQ(Routines::Count(), 0u);

    long before = AllocationCount();
    startThree();
    host.Step(6);
    EXPECT_EQ(AllocationCount() - before, 0);
    EXPECT_EQ(waiter->resumedAt.size(), 8u);
    EXPECT_EQ(Routines::Count(), 0u);
}
