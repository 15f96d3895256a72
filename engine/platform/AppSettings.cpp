/*
 * Keeps the frame-rate cap and the vertical sync count in static fields, raising negatives to 0,
 * and hands changes on: the cap straight to the current FrameLoop if there is one, the count
 * through an event.
 */
#include "engine/platform/AppSettings.h"

#include "engine/core/FrameLoop.h"

namespace engine {

void AppSettings::SetTargetFrameRate(int fps) {
    if (fps < 0) fps = 0;
    targetFrameRate = fps;
    if (FrameLoop* app = FrameLoop::Current()) app->SetTargetFrameRate(fps);
}

int AppSettings::TargetFrameRate() {
    if (FrameLoop* app = FrameLoop::Current()) return app->TargetFrameRate();
    return targetFrameRate;
}

void AppSettings::SetVSyncCount(int count) {
    if (count < 0) count = 0;
    // Setting the same count again raises nothing; -1 while the count is 0 is silent too.
    if (count == vsyncCount) return;
    vsyncCount = count;
    // The renderer hears this and passes it to the open window.
    VSyncChanged().Raise(count);
}

Event<int>& AppSettings::VSyncChanged() {
    static Event<int> event;
    return event;
}

bool AppSettings::IsMobile() {
    FrameLoop* app = FrameLoop::Current();
    return app && app->Options().mobile;
}

}  // namespace engine
