#pragma once
#include "engine/core/Event.h"

namespace engine {

// Application settings the game may change at run time. The frame-rate cap
// goes to the running frame loop (live runs sleep to it; headless runs step
// by their fixed delta and ignore it). The vertical sync count is announced on
// VSyncChanged, where the renderer passes it to the open window (which starts
// without vertical sync, as the count does); headless runs have no window.
class AppSettings {
public:
    // Frames per second the live loop is capped at; 0 or less: uncapped.
    static void SetTargetFrameRate(int fps);
    static int TargetFrameRate();

    // 0: no vertical sync; n: present every n-th display refresh.
    static void SetVSyncCount(int count);
    static int VSyncCount() { return vsyncCount; }
    static Event<int>& VSyncChanged();

    // False on desktop; the --mobile flag (AppOptions::mobile) makes a run
    // behave as on a phone.
    static bool IsMobile();

private:
    static inline int vsyncCount = 0;  // the window starts without vertical sync
    static inline int targetFrameRate = 60;  // used when no App runs
};

}  // namespace engine
