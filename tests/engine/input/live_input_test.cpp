/*
 * Feeds made-up SDL events to LiveInput and checks what arrives in the static Input state, the
 * resize and focus signals and the app's quit request. Events take one of two ways: pushed into
 * SDL's queue and drained by Poll, or raised through Window::Events() as an open window would do.
 * Mouse and finger positions are turned into screen pixels with y growing up, so the expected
 * values depend on the 540 by 960 screen the fixture sets.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "engine/app/App.h"
#include "engine/input/Input.h"
#include "engine/input/LiveInput.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"
#include "support/HeadlessApp.h"

using namespace engine;

namespace {

// SDL events pushed into the queue stand for the device; no window exists,
// so window coordinates are taken as screen pixels from the top left.
struct LiveDevice : ::testing::Test {
    // Declared before live, so the app is built first and is still there when live is destroyed.
    testing_support::HeadlessApp h;
    LiveInput live;
    LiveDevice() {
        Screen::SetSize(540, 960);
        Input::Reset();
    }
    ~LiveDevice() override {
        // The screen size is static like Input, so tests that run later get 1080 by 1920 and not
        // this fixture's size.
        Screen::SetSize(1080, 1920);
        Input::Reset();
    }
    // One frame of input. BeginFrame has to come first: after the poll it would clear the very
    // edges the test is about to read.
    void Poll() {
        Input::BeginFrame();
        live.Poll();
    }
    // SDL_PushEvent copies the event into the queue, so the local may go out of scope. It returns
    // 1 when queued, 0 when filtered out and a negative value on error. A failed ASSERT here only
    // leaves this helper, and the test runs on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    static void Mouse(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        Push(e);
    }
    static void Motion(int x, int y) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        Push(e);
    }
    // Only the scancode, the key's physical place, is filled in. The keycode stays zero, so a
    // mapping by layout would find no key.
    static void KeyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.scancode = code;
        e.key.repeat = repeat;
        Push(e);
    }
    // SDL gives finger positions as fractions of the window from 0 to 1, with y growing down,
    // unlike the whole pixels of the mouse.
    static void Finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        Push(e);
    }
};

TEST_F(LiveDevice, TheLeftButtonDrivesThePointerWithTheOriginAtTheBottomLeft) {
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 100);
    Poll();
    EXPECT_TRUE(Input::PointerDown());
    // The half is the pixel's centre: x is 10 + 0.5, and y is flipped as 960 - 100 - 0.5 = 859.5.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(10.5f, 859.5f));

    Mouse(SDL_MOUSEBUTTONDOWN, 50, 50, SDL_BUTTON_RIGHT);  // other buttons do nothing
    Motion(200, 900);
    Poll();
    EXPECT_FALSE(Input::PointerDown());
    EXPECT_TRUE(Input::PointerHeld());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(200.5f, 59.5f));

    // The release carries its own position, and the pointer moves there even though no motion
    // event came before it.
    Mouse(SDL_MOUSEBUTTONUP, 300, 0);
    Poll();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(300.5f, 959.5f));
}

TEST_F(LiveDevice, TheFirstFingerIsThePointerAndTouchMouseEchoesAreIgnored) {
    Finger(SDL_FINGERDOWN, 7, 0.5f, 0.25f);
    // SDL marks mouse events it makes from touches with this id. Taken as a real press, it would
    // move the pointer to the top left corner.
    Mouse(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID);
    Finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f);  // a second finger is ignored
    Poll();
    EXPECT_TRUE(Input::PointerDown());
    // Fractions scale straight to the screen with no half pixel added: 0.5 * 540 = 270 and (1 -
    // 0.25) * 960 = 720.
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(270.0f, 720.0f));
    // Lifting the ignored finger must not end the press, so the release has to be matched by
    // finger id.
    Finger(SDL_FINGERUP, 8, 0.9f, 0.9f);
    Poll();
    EXPECT_TRUE(Input::PointerHeld());
    Finger(SDL_FINGERUP, 7, 0.0f, 1.0f);
    Poll();
    EXPECT_TRUE(Input::PointerUp());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(0.0f, 0.0f));
}

TEST_F(LiveDevice, KeysMapByPositionAndRepeatsAreNotPresses) {
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_W);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_Q);  // not a game key
    Poll();
    EXPECT_TRUE(Input::KeyDown(Key::F1));
    EXPECT_TRUE(Input::KeyDown(Key::W));
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_F1, /*repeat=*/true);
    KeyEvent(SDL_KEYUP, SDL_SCANCODE_W);
    Poll();
    EXPECT_FALSE(Input::KeyDown(Key::F1));
    EXPECT_TRUE(Input::KeyHeld(Key::F1));
    EXPECT_TRUE(Input::KeyUp(Key::W));
}

TEST_F(LiveDevice, GamepadButtonsAndTheLeftStickReachTheInput) {
    auto button = [](Uint32 type, Uint8 b) {
        SDL_Event e{};
        e.type = type;
        e.cbutton.button = b;
        Push(e);
    };
    auto axis = [](Uint8 a, Sint16 value) {
        SDL_Event e{};
        e.type = SDL_CONTROLLERAXISMOTION;
        e.caxis.axis = a;
        e.caxis.value = value;
        Push(e);
    };
    button(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_START);
    // -32767 is full travel, read as -1 and then negated to 1. No pad is opened in this test, yet
    // its events still count.
    axis(SDL_CONTROLLER_AXIS_LEFTY, -32767);  // pushed away from the player
    axis(SDL_CONTROLLER_AXIS_RIGHTX, 32767);  // the right stick steers nothing
    Poll();
    EXPECT_TRUE(Input::PadDown(PadButton::Start));
    EXPECT_NEAR(Input::PadStick().x, 0.0f, 1e-5f);
    EXPECT_NEAR(Input::PadStick().y, 1.0f, 1e-5f) << "SDL's y grows down, ours up";

    button(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_START);
    // 2000 of 32767 is about 0.06 of the travel, small enough for the dead zone to turn it into
    // exactly zero.
    axis(SDL_CONTROLLER_AXIS_LEFTY, 2000);  // resting drift
    Poll();
    EXPECT_TRUE(Input::PadUp(PadButton::Start));
    EXPECT_EQ(Input::PadStick(), glm::vec2(0.0f));

    // An unplug of a pad that was never opened changes nothing and does not crash.
    SDL_Event removed{};
    removed.type = SDL_CONTROLLERDEVICEREMOVED;
    removed.cdevice.which = 12345;
    Push(removed);
    Poll();
    EXPECT_EQ(Input::PadsConnected(), 0);
}

TEST_F(LiveDevice, WindowEventsQuitResizeAndReleaseOnFocusLoss) {
    std::vector<std::pair<int, int>> sizes;
    auto listening = Input::OnWindowResized().Subscribe([&](int w, int hgt) { sizes.emplace_back(w, hgt); });
    int focusLost = 0;
    auto losing = Input::OnFocusLost().Subscribe([&] { ++focusLost; });
    SDL_Event resize{};
    resize.type = SDL_WINDOWEVENT;
    resize.window.event = SDL_WINDOWEVENT_SIZE_CHANGED;
    resize.window.data1 = 600;
    resize.window.data2 = 1300;
    Push(resize);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    // A single poll drains the whole queue, so the resize, the key and the button all land in the
    // same frame.
    Poll();
    EXPECT_EQ(sizes, (std::vector<std::pair<int, int>>{{600, 1300}}));
    EXPECT_EQ(focusLost, 0);

    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    // Losing focus lets go of everything held, but not alike: the key gets its up edge, while the
    // pointer is dropped without one.
    Poll();
    EXPECT_TRUE(Input::KeyUp(Key::Space));
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::PointerUp()) << "a press cut off by focus loss is no tap";
    EXPECT_EQ(focusLost, 1);

    // Checked before the quit event is pushed, so the request below can only come from that event
    // and not from the focus loss.
    EXPECT_FALSE(h.app.QuitRequested());
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Poll();
    EXPECT_TRUE(h.app.QuitRequested());
}

TEST_F(LiveDevice, EventsPumpedByTheWindowReachTheInput) {
    // With a window open, the window pumps and hands the events to its listeners.
    SDL_Event down{};
    down.type = SDL_MOUSEBUTTONDOWN;
    down.button.button = SDL_BUTTON_LEFT;
    down.button.x = 20;
    down.button.y = 60;
    // No Poll here: raising the event reaches the fixture's LiveInput directly, so the frame is
    // begun by hand. The position is converted as for queued events: 960 - 60 - 0.5 = 899.5.
    Input::BeginFrame();
    Window::Events().Raise(down);
    EXPECT_TRUE(Input::PointerDown());
    EXPECT_EQ(Input::PointerPosition(), glm::vec2(20.5f, 899.5f));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Window::Events().Raise(quit);
    EXPECT_FALSE(h.app.QuitRequested());  // the window's own pump handles quitting
}

TEST_F(LiveDevice, AScriptedWindowRunOnlyHandlesWindowEvents) {
    // The fixture's own LiveInput also exists but is never polled in this test, so the queued
    // events are drained by this one alone.
    LiveInput windowOnly(/*deviceInput=*/false);
    int focusLost = 0;
    auto losing = Input::OnFocusLost().Subscribe([&] { ++focusLost; });
    Mouse(SDL_MOUSEBUTTONDOWN, 10, 10);
    KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE);
    SDL_Event focus{};
    focus.type = SDL_WINDOWEVENT;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    Push(focus);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    Input::BeginFrame();
    windowOnly.Poll();
    // The press and the key were queued ahead of the window events and are passed over without
    // holding up the focus loss and quit behind them.
    EXPECT_FALSE(Input::PointerHeld());
    EXPECT_FALSE(Input::KeyHeld(Key::Space));
    EXPECT_EQ(focusLost, 1) << "a scripted window run still pauses when the player switches away";
    EXPECT_TRUE(h.app.QuitRequested());
}

}  // namespace
