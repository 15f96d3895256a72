// The live window. Without a display the test runs itself again under Xvfb.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>

#include "engine/app/App.h"
#include "engine/core/Log.h"
#include "engine/platform/AppSettings.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/GameProcess.h"
#include "support/UnderXvfb.h"

using namespace engine;

using testing_support::HaveDisplayOrRunUnderXvfb;

TEST(Window, OpensPortraitFollowsResizesTakesTheVSyncSettingAndQuitsOnClose) {
    if (!HaveDisplayOrRunUnderXvfb()) return;
    AppOptions o;
    o.seedGiven = true;
    o.windowWidth = 240;
    o.windowHeight = 520;
    App app(o);
    Renderer renderer(app);
    ASSERT_TRUE(renderer.Live()) << "no window or GL 3.3 context under this display";
    ASSERT_NE(Window::Current(), nullptr);
    EXPECT_EQ(Screen::Width(), 240);
    EXPECT_EQ(Screen::Height(), 520);

    // Vertical sync follows the setting where the driver offers it at all.
    const bool driverSyncs = SDL_GL_SetSwapInterval(1) == 0 && SDL_GL_GetSwapInterval() == 1;
    SDL_GL_SetSwapInterval(0);
    if (driverSyncs) {
        AppSettings::SetVSyncCount(1);
        EXPECT_EQ(Window::Current()->VSyncCount(), 1);
        AppSettings::SetVSyncCount(0);
        EXPECT_EQ(Window::Current()->VSyncCount(), 0);
    }

    // A resize reaches the screen size, and the next frame is drawn at it.
    SDL_SetWindowSize(SDL_GL_GetCurrentWindow(), 320, 400);
    for (int i = 0; i < 200 && Screen::Width() != 320; ++i) {
        renderer.RenderNow();
        SDL_Delay(5);
    }
    EXPECT_EQ(Screen::Width(), 320);
    EXPECT_EQ(Screen::Height(), 400);
    renderer.RenderNow();
    EXPECT_EQ(renderer.LastFrame().width, 320);
    const std::string shot = testing::TempDir() + "ostrel_window_test.png";
    std::string error;
    EXPECT_TRUE(renderer.WriteScreenshot(shot, error)) << error;
    std::filesystem::remove(shot);

    // Closing the window ends the run.
    EXPECT_FALSE(app.QuitRequested());
    SDL_Event close{};
    close.type = SDL_QUIT;
    SDL_PushEvent(&close);
    renderer.RenderNow();
    EXPECT_TRUE(app.QuitRequested());
}

// Whatever SDL ends up with (no driver, or one that draws into memory only
// because there is no display), the run says so and ends before its first frame.
TEST(Window, ARunThatCannotOpenItsWindowSaysWhyAndEndsWithCode2) {
    if (!std::filesystem::exists(testing_support::GameBinary())) GTEST_SKIP() << "no ostrel binary beside the test";
    struct Case {
        const char* environment;
        const char* reason;
    };
    for (const Case& c : {Case{"SDL_VIDEODRIVER=no-such-driver", "cannot start the video system"},
                          Case{"-u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER", "shows nothing"},
                          Case{"-u DISPLAY -u WAYLAND_DISPLAY SDL_VIDEODRIVER=offscreen", "\"offscreen\" shows nothing"},
                          Case{"SDL_VIDEODRIVER=dummy", "\"dummy\" shows nothing"}}) {
        auto r = testing_support::RunGameProcess("--frames 3", "ostrel_no_window", c.environment);
        EXPECT_EQ(r.code, 2) << r.output;
        for (const char* said : {"no window could be opened", c.reason, "--headless", "Ran 0 frames"})
            EXPECT_NE(r.output.find(said), std::string::npos) << "expected \"" << said << "\" in\n" << r.output;
    }
}
