#pragma once

namespace engine {

// The game clock. `GameTime` is scaled seconds since start; the frame loop
// advances it once per frame by `DeltaTime` (the unscaled frame step times the
// time scale). Inside a physics step `DeltaTime` reads the physics delta, as
// physics code expects.
class Time {
public:
    static double GameTime() { return gameTime; }
    static float DeltaTime() { return inPhysicsStep ? physicsDelta : frameDelta * timeScale; }
    static float UnscaledDeltaTime() { return frameDelta; }
    static float PhysicsDelta() { return physicsDelta; }
    static double RealTime() { return realTime; }
    static float TimeScale() { return timeScale; }
    static long FrameCount() { return frameCount; }

    static void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetPhysicsDelta(float delta) { physicsDelta = delta; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta, double realNow);
    static void SetInPhysicsStep(bool on) { inPhysicsStep = on; }
    static double PhysicsTime() { return physicsTime; }
    static void AdvancePhysicsTime() { physicsTime += physicsDelta; }
    // Back to the start of a run: clock at zero, scale 1 (tests, fresh runs).
    static void Reset();

private:
    static inline double gameTime = 0.0;
    static inline double realTime = 0.0;
    static inline double physicsTime = 0.0;
    static inline float frameDelta = 1.0f / 60.0f;
    static inline float physicsDelta = 0.02f;
    static inline float timeScale = 1.0f;
    static inline long frameCount = 0;
    static inline bool inPhysicsStep = false;
};

}  // namespace engine
