/*
 * Translates SDL events into calls on Input. Events reach Handle by one of two routes, from the
 * window's event list or from SDL's queue drained in Poll, and Handle deals with quit, resize and
 * focus first, then with devices if they are on. Mouse and touch share one pointer, and while a
 * finger holds it the mouse is ignored. Gamepads are opened and closed as SDL reports them, and
 * the handles live until their pad is removed or this object is destroyed.
 */
#include "engine/input/LiveInput.h"

#include <SDL.h>

#include <optional>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

namespace engine {
namespace {

// A key without a line here gives nothing and its events are dropped, so a new Key value needs its
// scancode added.
std::optional<Key> KeyOf(SDL_Scancode code) {
    switch (code) {
    case SDL_SCANCODE_F1: return Key::F1;
    case SDL_SCANCODE_SPACE: return Key::Space;
    case SDL_SCANCODE_ESCAPE: return Key::Escape;
    case SDL_SCANCODE_RETURN: return Key::Enter;
    case SDL_SCANCODE_W: return Key::W;
    case SDL_SCANCODE_A: return Key::A;
    case SDL_SCANCODE_S: return Key::S;
    case SDL_SCANCODE_D: return Key::D;
    case SDL_SCANCODE_UP: return Key::Up;
    case SDL_SCANCODE_DOWN: return Key::Down;
    case SDL_SCANCODE_LEFT: return Key::Left;
    case SDL_SCANCODE_RIGHT: return Key::Right;
    case SDL_SCANCODE_P: return Key::P;
    case SDL_SCANCODE_TAB: return Key::Tab;
    default: return std::nullopt;
    }
}

std::optional<PadButton> PadOf(uint8_t button) {
    switch (button) {
    case SDL_CONTROLLER_BUTTON_A: return PadButton::A;
    case SDL_CONTROLLER_BUTTON_B: return PadButton::B;
    case SDL_CONTROLLER_BUTTON_X: return PadButton::X;
    case SDL_CONTROLLER_BUTTON_Y: return PadButton::Y;
    case SDL_CONTROLLER_BUTTON_START: return PadButton::Start;
    case SDL_CONTROLLER_BUTTON_BACK: return PadButton::Back;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return PadButton::Up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return PadButton::Down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return PadButton::Left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return PadButton::Right;
    default: return std::nullopt;
    }
}

// Window coordinates (origin top left, in window units) to screen pixels
// (origin bottom left), through the window's size against the drawable size.
glm::vec2 ToScreen(uint32_t windowId, int x, int y) {
    // Starts from the screen size, so an unknown window id leaves the scale at 1.
    int w = Screen::Width(), h = Screen::Height();
    if (SDL_Window* window = SDL_GetWindowFromID(windowId)) SDL_GetWindowSize(window, &w, &h);
    // A window of zero size must not cause a division by zero.
    float sx = w > 0 ? float(Screen::Width()) / float(w) : 1.0f;
    float sy = h > 0 ? float(Screen::Height()) / float(h) : 1.0f;
    // The half moves the point to the middle of the window unit. In a 400 x 300 window with an 800
    // x 600 drawable, (0, 0) becomes (1, 599).
    return {(float(x) + 0.5f) * sx, float(Screen::Height()) - (float(y) + 0.5f) * sy};
}

// Finger coordinates are 0..1 across the window, from the top left.
glm::vec2 FingerToScreen(float x, float y) {
    return {x * float(Screen::Width()), (1.0f - y) * float(Screen::Height())};
}

// Focus lost: keys come up, the pointer is cancelled (the button under it is
// not clicked, as the player never let go over it).
void ReleaseAll() {
    Input::CancelPointer();
    // Goes through every key, held or not, as this class keeps no record of which are down.
    for (int k = 0; k < int(Key::Count); ++k) Input::ReleaseKey(Key(k));
    Input::ReleaseAllPads();
}

}  // namespace

LiveInput::LiveInput(bool device) : deviceInput(device) {
    // Needed with devices off as well, since quit, resize and focus events are handled either way.
    // A failure is logged, and Poll then does nothing when there is no window.
    eventsReady = SDL_InitSubSystem(SDL_INIT_EVENTS) == 0;
    if (!eventsReady) Log::Error(Format("Input: cannot start SDL events: {0}", SDL_GetError()));
    // Plugged-in pads arrive as device-added events on the first poll.
    if (deviceInput) {
        padsReady = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
        if (!padsReady) Log::Info(Format("Input: no gamepads: {0}", SDL_GetError()));
    }
    // The callback keeps this object's address, so the object must stay where it is; true tells
    // Handle that the window deals with quit itself.
    windowEvents = Window::Events().Subscribe([this](const SDL_Event& e) { Handle(e, true); });
}

// The pads are closed while their subsystem is still running. SDL counts the starts of a
// subsystem, so only those that succeeded here are matched with a quit.
LiveInput::~LiveInput() {
    for (void* pad : pads) SDL_GameControllerClose(static_cast<SDL_GameController*>(pad));
    Input::SetPadsConnected(0);
    if (padsReady) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    if (eventsReady) SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

void LiveInput::Poll() {
    if (Window::Current()) {
        Window::PumpEvents();  // hands every event to Handle through windowEvents
        return;
    }
    if (!eventsReady) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) Handle(e, false);
}

// windowHandled matters for quit alone; resize and focus are treated the same on both routes.
void LiveInput::Handle(const SDL_Event& e, bool windowHandled) {
    switch (e.type) {
    case SDL_QUIT:
        if (!windowHandled)
            if (FrameLoop* app = FrameLoop::Current()) app->RequestQuit();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            int w = e.window.data1, h = e.window.data2;
            // The event gives the size in window units, which on a high-density display differs
            // from the pixels listeners are given. The event's numbers stay as a fallback if the
            // window is not found.
            if (SDL_Window* window = SDL_GetWindowFromID(e.window.windowID)) SDL_GL_GetDrawableSize(window, &w, &h);
            Input::OnWindowResized().Raise(w, h);
        } else if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            // With devices off, whatever is held belongs to the script and stays held. Otherwise
            // the release comes before the event is raised, so listeners find nothing pressed.
            if (deviceInput) {
                ReleaseAll();
                // Forgets the finger, so its later motion and lift are ignored and the next finger
                // to go down takes the pointer.
                touching = false;
            }
            Input::OnFocusLost().Raise();
        }
        break;
    default:
        break;
    }
    if (!deviceInput) return;
    HandlePad(e);
    switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
        // Touches also arrive as synthesised mouse events; the finger events below drive those.
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !touching)
            Input::PressPointer(ToScreen(e.button.windowID, e.button.x, e.button.y));
        break;
    case SDL_MOUSEBUTTONUP:
        if (e.button.which != SDL_TOUCH_MOUSEID && e.button.button == SDL_BUTTON_LEFT && !touching) {
            // Moves first, so the release counts at the place where the button came up and not at
            // the last reported motion.
            Input::MovePointer(ToScreen(e.button.windowID, e.button.x, e.button.y));
            Input::ReleasePointer();
        }
        break;
    case SDL_MOUSEMOTION:
        if (e.motion.which != SDL_TOUCH_MOUSEID && !touching)
            Input::MovePointer(ToScreen(e.motion.windowID, e.motion.x, e.motion.y));
        break;
    case SDL_FINGERDOWN:
        // Further fingers are ignored until the first one lifts.
        if (!touching) {
            touching = true;
            finger = e.tfinger.fingerId;
            Input::PressPointer(FingerToScreen(e.tfinger.x, e.tfinger.y));
        }
        break;
    case SDL_FINGERMOTION:
        if (touching && e.tfinger.fingerId == finger) Input::MovePointer(FingerToScreen(e.tfinger.x, e.tfinger.y));
        break;
    case SDL_FINGERUP:
        if (touching && e.tfinger.fingerId == finger) {
            Input::MovePointer(FingerToScreen(e.tfinger.x, e.tfinger.y));
            Input::ReleasePointer();
            touching = false;
        }
        break;
    case SDL_KEYDOWN:
        // The system repeats key-down events while a key is held; only the first is a press.
        if (!e.key.repeat)
            if (auto key = KeyOf(e.key.keysym.scancode)) Input::PressKey(*key);
        break;
    case SDL_KEYUP:
        if (auto key = KeyOf(e.key.keysym.scancode)) Input::ReleaseKey(*key);
        break;
    default:
        break;
    }
}

// Takes a device index, which SDL sends when a pad is added. ClosePad takes an instance id, which
// the removal event carries in the same field, so the two numbers must not be mixed up.
void LiveInput::OpenPad(int deviceIndex) {
    if (!SDL_IsGameController(deviceIndex)) return;
    SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex);
    if (!pad) {
        Log::Error(Format("Input: cannot open gamepad {0}: {1}", deviceIndex, SDL_GetError()));
        return;
    }
    for (void* open : pads)
        if (open == pad) return;  // already open (added at start and reported again)
    pads.push_back(pad);
    Input::SetPadsConnected(int(pads.size()));
    Log::Debug(Format("Input: gamepad connected: {0}", SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
}

void LiveInput::ClosePad(int32_t instanceId) {
    for (size_t i = 0; i < pads.size(); ++i) {
        auto* pad = static_cast<SDL_GameController*>(pads[i]);
        // Pads that were never opened match nothing, and their removal is ignored.
        if (SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad)) != instanceId) continue;
        SDL_GameControllerClose(pad);
        pads.erase(pads.begin() + long(i));
        Input::SetPadsConnected(int(pads.size()));
        // The pads share one state that does not tell whose button is down, so it is cleared only
        // when the last pad goes. Without the reset of stickRaw, the first motion of a later pad
        // would be joined with the old value of the other axis.
        if (pads.empty()) {
            Input::ReleaseAllPads();
            stickRaw = glm::ivec2(0);
        }
        Log::Debug("Input: gamepad disconnected");
        return;
    }
}

void LiveInput::HandlePad(const SDL_Event& e) {
    if (!padsReady) return;
    switch (e.type) {
    case SDL_CONTROLLERDEVICEADDED:
        OpenPad(e.cdevice.which);
        break;
    case SDL_CONTROLLERDEVICEREMOVED:
        ClosePad(e.cdevice.which);
        break;
    case SDL_CONTROLLERBUTTONDOWN:
        if (auto b = PadOf(e.cbutton.button)) Input::PressPad(*b);
        break;
    case SDL_CONTROLLERBUTTONUP:
        if (auto b = PadOf(e.cbutton.button)) Input::ReleasePad(*b);
        break;
    // SDL reports one axis per event, so stickRaw remembers the other and both are sent together.
    // A raw (0, -32767), the stick pushed fully up, becomes (0, 1). Other axes leave the switch
    // before the call.
    case SDL_CONTROLLERAXISMOTION:
        if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX) stickRaw.x = e.caxis.value;
        else if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY) stickRaw.y = e.caxis.value;
        else break;
        // SDL's y grows downwards; ours grows up.
        Input::MovePadStick({float(stickRaw.x) / 32767.0f, -float(stickRaw.y) / 32767.0f});
        break;
    default:
        break;
    }
}

}  // namespace engine
