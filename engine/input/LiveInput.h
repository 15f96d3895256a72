#pragma once
#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/input/InputBackend.h"

union SDL_Event;

namespace engine {

// Device input of a window run, read from SDL events. The left mouse button
// and the first finger on a touch screen drive the one pointer; keys map to
// Key by their position on the keyboard (W A S D stay put on other layouts).
// The pump: when a Window is open, Poll has the window pump its events
// (Window::PumpEvents: quit and Screen size) and reads them as a listener
// of Window::Events; without a window it drains SDL's queue itself and
// handles quit. Either way a size change raises Input::OnWindowResized and
// losing focus releases everything held (no keys stuck down) and raises
// Input::OnFocusLost.
// Gamepads come through SDL's game-controller layer: every pad plugged in
// (at start or later) is opened, one pulled out is closed; all pads merge
// into Input's pad state. The left stick passes the dead zone in Input.
// With deviceInput off only those window events are handled (a window run
// that plays an input script).
class LiveInput : public InputBackend {
public:
    explicit LiveInput(bool deviceInput = true);
    ~LiveInput() override;
    LiveInput(const LiveInput&) = delete;
    LiveInput& operator=(const LiveInput&) = delete;

    void Poll() override;

private:
    void Handle(const SDL_Event& e, bool windowHandled);
    void HandlePad(const SDL_Event& e);
    void OpenPad(int deviceIndex);
    void ClosePad(int32_t instanceId);

    bool deviceInput;
    Subscription windowEvents;
    bool eventsReady = false;
    bool padsReady = false;
    std::vector<void*> pads;  // the open SDL_GameController handles
    glm::ivec2 stickRaw{0};   // the last left-stick axes read, SDL units
    bool touching = false;
    int64_t finger = 0;  // the finger that drives the pointer while touching
};

}  // namespace engine
