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
        App app(o);
        Renderer renderer(app);
        EXPECT_FALSE(renderer.Live());
        EXPECT_EQ(Screen::Width(), 720);
        EXPECT_EQ(Screen::Height(), 1280);
        code = app.Run(77);
        EXPECT_EQ(app.FramesRun(), 3);
    }
    Log::SetQuiet(false);
    EXPECT_EQ(code, 2);
    EXPECT_TRUE(log.Contains("headless runs render nothing"));
    EXPECT_TRUE(log.Contains("never.png"));
}
