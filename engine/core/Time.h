#pragma once
#include <functional>

namespace engine {

// The game clock. `GameTime` is scaled seconds since start; the frame loop
// advances it once per frame by `DeltaTime` (the unscaled frame step times the
// time scale). Inside a physics step `DeltaTime` reads the physics delta, as
// physics code expects.
class Time {
public:
    static double GameTime() { return gameTime; }
    static float DeltaTime() { return inPhysicsStep ? physicsDelta : paused ? 0.0f : frameDelta * timeScale; }
    static float UnscaledDeltaTime() { return frameDelta; }
    static float PhysicsDelta() { return physicsDelta; }
    // Unscaled seconds at the start of this frame, read from the real clock.
    static double RealTime() { return realTime; }
    static float TimeScale() { return timeScale; }
    static long FrameCount() { return frameCount; }

    static void SetTimeScale(float scale) { timeScale = scale < 0.0f ? 0.0f : scale; }
    static void SetPhysicsDelta(float delta) { physicsDelta = delta; }
    // A paused game: the game clock stands still (DeltaTime reads 0) and the
    // frame loop runs only input, UI and drawing, so physics, routines,
    // animation and tweens stop where they are. The time scale is kept.
    static bool Paused() { return paused; }
    static void SetPaused(bool on) { paused = on; }

    // Frame loop only.
    static void BeginFrame(float unscaledDelta, double realNow);
    static void SetInPhysicsStep(bool on) { inPhysicsStep = on; }
    static double PhysicsTime() { return physicsTime; }
    static void AdvancePhysicsTime() { physicsTime += physicsDelta; }
    // Back to the start of a run: clock at zero, scale 1 (tests, fresh runs).
    // The real clock's source stays.
    static void Reset();

    // Where real time comes from: seconds of the system's steady clock,
    // unless a test sets its own source (a clock it moves by hand, so that no
    // test waits on the wall clock). An empty source restores the steady clock.
    static void SetRealClock(std::function<double()> source);
    // A clock set above replaces the machine's (tests).
    static bool HasRealClock() { return bool(realClock); }
    static double ReadRealClock();

private:
    static inline double gameTime = 0.0;
    static inline double realTime = 0.0;
    static inline double physicsTime = 0.0;
    static inline float frameDelta = 1.0f / 60.0f;
    static inline float physicsDelta = 0.02f;
    static inline float timeScale = 1.0f;
    static inline long frameCount = 0;
    static inline bool inPhysicsStep = false;
    static inline bool paused = false;
    static inline std::function<double()> realClock;
};

}  // namespace engine
