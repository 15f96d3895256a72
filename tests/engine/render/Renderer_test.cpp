/*
 * Runs headless apps that were asked for a screenshot and checks the exit code, the frame count
 * and the log. One test covers what such a run reports, the other on which frame the screenshot
 * falls for different frame and time limits. Both run a scene registered under 77 whose builder
 * adds nothing, and capture the log while its output is quiet.
 */
#include <gtest/gtest.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/Scene.h"

using namespace engine;

TEST(Renderer, HeadlessRunsDrawNothingAndSayWhyAScreenshotFails) {
    LogCapture log;
    Log::SetQuiet(true);
    Scene::RegisterBuilder(77, [](Scene&) {});
    AppOptions o;
    o.headless = true;
    o.seedGiven = true;
    o.frames = 3;
    o.screenshot = testing::TempDir() + "never.png";
    o.screenWidth = 720;
    o.screenHeight = 1280;
    int code = 0;
    {
        // The renderer holds on to the app's run and is declared after it, so it is destroyed
        // first. The exit code lives outside the block to outlast both.
        App app(o);
        Renderer renderer(app);
        EXPECT_FALSE(renderer.Live());
        EXPECT_EQ(Screen::Width(), 720);
        EXPECT_EQ(Screen::Height(), 1280);
        code = app.Run(77);
        EXPECT_EQ(app.FramesRun(), 3);
    }
    Log::SetQuiet(false);
    // All three frames ran, yet the failed screenshot still decides the exit code.
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(log.Contains("headless runs render nothing"));
    EXPECT_TRUE(log.Contains("never.png"));
}

TEST(Renderer, AScreenshotIsTakenOfTheRunsLastFrame) {
    // A limit of -1 means none. With 50 frames and 0.05 seconds, time runs out first: 0.05 * 60 is
    // 3 frames.
    struct Case {
        long frames;
        double seconds;
        long shotFrame;
    };
    const Case cases[] = {
        {4, -1.0, 4},
        {-1, 0.1, 6},   // 1/60 s frames reach 0.1 s in frame 6
        {4, 1.0, 4},    // whichever limit comes first
        {50, 0.05, 3},
        {-1, -1.0, 1},  // no limit: the first frame
    };
    Scene::RegisterBuilder(77, [](Scene&) {});
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frames " << c.frames << ", seconds " << c.seconds);
        LogCapture log;
        Log::SetQuiet(true);
        AppOptions o;
        o.headless = true;
        o.seedGiven = true;
        o.frames = c.frames;
        o.seconds = c.seconds;
        o.screenshot = testing::TempDir() + "never.png";
        App app(o);
        Renderer renderer(app);
        // Headless runs draw nothing, so the shot fails, at the frame it is taken in.
        EXPECT_EQ(app.Run(77), 2);
        Log::SetQuiet(false);
        // The run stops at the frame of the screenshot, even where no limit was set.
        EXPECT_EQ(app.FramesRun(), c.shotFrame);
        EXPECT_TRUE(log.Contains(Format("--screenshot of frame {0}:", c.shotFrame)));
    }
}
