/*
 * Moves the clock state on by a frame and puts it back for a new run; real time comes from the set
 * source or the steady clock.
 */
#include "engine/core/Time.h"

#include <chrono>

namespace engine {

void Time::BeginFrame(float unscaledDelta, double realNow) {
    frameDelta = unscaledDelta;
    // A pause holds back game time here; real time, the frame step and the frame count go on.
    if (!paused) gameTime += double(unscaledDelta) * double(timeScale);
    realTime = realNow;
    ++frameCount;
}

void Time::Reset() {
    gameTime = 0.0;
    realTime = 0.0;
    physicsTime = 0.0;
    frameDelta = 1.0f / 60.0f;
    physicsDelta = 0.02f;
    timeScale = 1.0f;
    frameCount = 0;
    inPhysicsStep = false;
    paused = false;
}

void Time::SetRealClock(std::function<double()> source) { realClock = std::move(source); }

double Time::ReadRealClock() {
    if (realClock) return realClock();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

}  // namespace engine
