#pragma once
#include <cstdint>

#include "engine/input/InputBackend.h"

namespace engine {

// Device input of a window run: the SDL event pump. The left mouse button
// and the first finger on a touch screen drive the one pointer; keys map to
// Key by their position on the keyboard (W A S D stay put on other layouts).
// Also handles the window's own events in every live run: closing the window
// requests the app to quit, a size change raises Input::OnWindowResized, and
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
    bool deviceInput;
    bool eventsReady = false;
    bool touching = false;
    int64_t finger = 0;  // the finger that drives the pointer while touching
};

}  // namespace engine
