#include "engine/render/Window.h"

#include <SDL2/SDL.h>
#ifndef __EMSCRIPTEN__
#include <dlfcn.h>
#include <link.h>
#endif

#include <cstdlib>
#include <string>

#include "engine/core/FrameLoop.h"
#include "engine/core/Log.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {
// The libraries SDL loaded for the window (the GL driver, D-Bus) stay loaded
// when SDL shuts down. Unloading them would leave what they allocated without
// an owner, which the leak checker of sanitizer builds reports at exit, and a
// later window would only load them again.
void KeepLoadedLibraries() {
#ifndef __EMSCRIPTEN__  // a page loads no libraries
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            if (info->dlpi_name && info->dlpi_name[0]) dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

// SDL's drivers that render into memory only.
bool ShowsWindows(const char* driver) {
    if (!driver) return false;
    const std::string name(driver);
    return name != "offscreen" && name != "dummy";
}
}  // namespace

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
};

Event<const SDL_Event&>& Window::Events() {
    static Event<const SDL_Event&> events;
    return events;
}

std::unique_ptr<Window> Window::Open(const std::string& title, int width, int height, std::string& error) {
    if (current) {
        error = "a window is already open";
        return nullptr;
    }
    // SDL's video start connects to the D-Bus session bus. Where there is none
    // (a bare X server such as Xvfb), D-Bus would try to launch one through
    // the display; a game starts no daemons, and the failed attempt leaves
    // memory behind. A session that has a bus names it, and is left alone.
    setenv("DBUS_SESSION_BUS_ADDRESS", "disabled:", 0);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = Format("cannot start the video system: {0}", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that draw into memory and
    // show nothing; a window there would play on unseen.
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!ShowsWindows(driver)) {
        error = Format("the video driver \"{0}\" shows nothing; is there a display? DISPLAY or WAYLAND_DISPLAY "
                       "names one",
                       driver ? driver : "none");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    // The page's canvas: WebGL 2, which is OpenGL ES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    std::unique_ptr<Window> w(new Window());
    w->impl = std::make_unique<Impl>();
    w->impl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                       SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (!w->impl->window) {
        error = Format("cannot open a {0}x{1} window: {2}", width, height, SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    w->impl->context = SDL_GL_CreateContext(w->impl->window);
    if (!w->impl->context) {
        error = Format("cannot create an OpenGL 3.3 core context: {0}", SDL_GetError());
        SDL_DestroyWindow(w->impl->window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->impl->window, w->impl->context);
    KeepLoadedLibraries();
    SDL_GL_SetSwapInterval(0);
    current = w.get();
    Screen::SetSize(w->DrawableWidth(), w->DrawableHeight());
    Log::Debug(Format("Window: {0}x{1} (drawable {2}x{3}), video driver \"{4}\"", width, height, w->DrawableWidth(),
                      w->DrawableHeight(), driver));
    return w;
}

Window::~Window() {
    if (current == this) current = nullptr;
    if (impl->context) SDL_GL_DeleteContext(impl->context);
    if (impl->window) SDL_DestroyWindow(impl->window);
    KeepLoadedLibraries();  // also what was loaded while the window was open
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    // The last user of SDL shuts it down fully (this also releases its D-Bus connection).
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

int Window::DrawableWidth() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return w;
}

int Window::DrawableHeight() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(impl->window, &w, &h);
    return h;
}

void Window::SwapBuffers() { SDL_GL_SwapWindow(impl->window); }

void Window::SetVsync(bool on) { SDL_GL_SetSwapInterval(on ? 1 : 0); }

int Window::VSyncCount() const { return SDL_GL_GetSwapInterval(); }

void Window::PumpEvents() {
    ++pumpCount;
    if (!current) return;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) {
            if (FrameLoop* app = FrameLoop::Current()) app->RequestQuit(0);
        } else if (e.type == SDL_WINDOWEVENT &&
                   (e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED || e.window.event == SDL_WINDOWEVENT_RESIZED)) {
            Screen::SetSize(current->DrawableWidth(), current->DrawableHeight());
        }
        Events().Raise(e);
    }
}

}  // namespace engine
