#include "engine/platform/AppSettings.h"

#include "engine/app/App.h"
#include "engine/render/Window.h"

namespace engine {

void AppSettings::SetTargetFrameRate(int fps) {
    if (fps < 0) fps = 0;
    targetFrameRate = fps;
    if (App* app = App::Current()) app->SetTargetFrameRate(fps);
}

int AppSettings::TargetFrameRate() {
    if (App* app = App::Current()) return app->TargetFrameRate();
    return targetFrameRate;
}

void AppSettings::SetVSyncCount(int count) {
    if (count < 0) count = 0;
    if (count == vsyncCount) return;
    vsyncCount = count;
    // The display can only wait for the next refresh or not; every count above 0 syncs.
    if (Window* window = Window::Current()) window->SetVsync(count > 0);
    VSyncChanged().Raise(count);
}

Event<int>& AppSettings::VSyncChanged() {
    static Event<int> event;
    return event;
}

bool AppSettings::IsMobile() {
    App* app = App::Current();
    return app && app->Options().mobile;
}

}  // namespace engine
