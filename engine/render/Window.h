#pragma once
#include <memory>
#include <string>

#include "engine/core/Event.h"

union SDL_Event;

namespace engine {

// The desktop window with its OpenGL 3.3 core context (SDL2). One window per
// process; headless runs have none.
//
// Events: the window owns the one SDL event pump. PumpEvents() drains the
// queue, handles quit (FrameLoop::RequestQuit) and size changes (Screen::SetSize),
// and hands every event to Events() listeners, where the live input backend
// reads pointer, touch and key events. The input backend calls PumpEvents()
// in FramePhase::Input; when nobody pumped during a frame, the renderer pumps
// in FramePhase::Render so that a window without live input still closes
// and resizes.
class Window {
public:
    // Opens the window, or returns null with the reason in `error`.
    static std::unique_ptr<Window> Open(const std::string& title, int width, int height, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    static Window* Current() { return current; }
    static void PumpEvents();
    static Event<const SDL_Event&>& Events();
    // Frames counted by PumpEvents, for the renderer's fallback pump.
    static long PumpCount() { return pumpCount; }

    int DrawableWidth() const;
    int DrawableHeight() const;
    void SwapBuffers();
    // Waits for the display's refresh when presenting, or not. AppSettings'
    // vertical sync count reaches the open window through this; the renderer
    // applies the count the settings hold when the window opens.
    void SetVsync(bool on);
    // The swap interval the context reports (0 when the driver cannot sync).
    int VSyncCount() const;

private:
    Window() = default;
    static inline Window* current = nullptr;
    static inline long pumpCount = 0;
    struct Impl;
    std::unique_ptr<Impl> impl;
};

}  // namespace engine
