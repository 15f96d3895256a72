#include "engine/core/Time.h"

namespace engine {

void Time::BeginFrame(float unscaledDelta, double realNow) {
    frameDelta = unscaledDelta;
    gameTime += double(unscaledDelta) * double(timeScale);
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
}

}  // namespace engine
