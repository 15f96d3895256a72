#pragma once
#include <cstdint>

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
// losing focus releases everything held (no keys stuck down).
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

    bool deviceInput;
    Subscription windowEvents;
    bool eventsReady = false;
    bool touching = false;
    int64_t finger = 0;  // the finger that drives the pointer while touching
};

}  // namespace engine
