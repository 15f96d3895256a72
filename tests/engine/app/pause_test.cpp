/*
 * Drives a whole headless app frame by frame and checks that pausing freezes what runs on game
 * time while the app's own loop keeps turning. A counting component, two of its routines and a
 * linear tween are started together, run for a while, frozen for a thousand frames and then
 * released. Values taken just before the pause are the yardstick for both later phases, so the
 * snapshot has to come after the first steps and before the pause.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/Time.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/Node.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenManager.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// Everything that moves with the game clock, counted.
struct Ticker : Component {
    int frames = 0, routineSteps = 0, waitsDone = 0;
    void OnFrame() override { ++frames; }
    Routine Steps() {
        for (;;) {
            co_await NextFrame();
            ++routineSteps;
        }
    }
    Routine Wait() {
        co_await WaitSeconds(0.5f);
        ++waitsDone;
    }
};

struct Pause : ::testing::Test {
    testing_support::HeadlessApp h;
    TweenManager tweens{h.app};
    Node* node = h.Scene().CreateNode("moving");
    Ticker* ticker = node->AddComponent<Ticker>();
    // The pause flag is set through a static call and outlives the fixture, so clearing it here
    // keeps a test that ends while paused from freezing the next one.
    ~Pause() override { Time::SetPaused(false); }
};

TEST_F(Pause, APausedGameAdvancesNoGameTimeOverAThousandFramesAndResumesWhereItWas) {
    StartRoutine(ticker, ticker->Steps());
    StartRoutine(ticker, ticker->Wait());
    Tween::MoveLocal(node, {10.0f, 0.0f, 0.0f}, 1.0f).SetEase(Ease::Linear);
    h.Step(12);  // 0.2 s in
    const double clock = Time::GameTime();
    const glm::vec3 at = node->LocalPosition();
    const int frames = ticker->frames, steps = ticker->routineSteps;
    ASSERT_GT(at.x, 0.0f);

    Time::SetPaused(true);
    h.Step(1000);
    EXPECT_EQ(Time::GameTime(), clock);
    EXPECT_EQ(Time::DeltaTime(), 0.0f);
    EXPECT_EQ(node->LocalPosition(), at) << "tweens stand still";
    EXPECT_EQ(ticker->frames, frames) << "frame hooks stand still";
    EXPECT_EQ(ticker->routineSteps, steps) << "routines stand still";
    EXPECT_EQ(ticker->waitsDone, 0);
    EXPECT_EQ(h.app.FramesRun(), 1012) << "the loop itself goes on (input, UI, drawing)";

    Time::SetPaused(false);
    // A frame is 1/60 s, so 12 + 18 = 30 running frames make 0.5 s: the wait is just over and the
    // tween is halfway, at x = 10 * 0.5 = 5. Had the 1000 paused frames counted, the tween would
    // already stand at 10.
    h.Step(18);  // to 0.5 s of game time
    EXPECT_NEAR(Time::GameTime(), clock + 18.0 / 60.0, 1e-6);
    EXPECT_EQ(ticker->waitsDone, 1) << "a wait counts game time only";
    EXPECT_EQ(ticker->routineSteps, steps + 18);
    EXPECT_NEAR(node->LocalPosition().x, 5.0f, 0.2f) << "the tween goes on from where it stopped";
}

}  // namespace
