#pragma once
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>

#include "engine/routines/Coroutine.h"
#include "engine/routines/RoutineFrames.h"

namespace engine {

class Component;

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, EndOfFrame, Yield };

// A timed routine: a coroutine returning Routine, started on a component with
// StartRoutine. It runs at once up to its first wait, then resumes in the
// routine phase of the frame (after OnFrame), or at the end of the frame for
// EndOfFrame. It never resumes after its owner is destroyed or deactivated.
// A routine or delayed call that throws ends there: the error is logged with
// its owner and the other routines go on.
//
//   Routine Fader::Run() {
//       co_await WaitSeconds(1.0f);
//       ...
//   }
//   StartRoutine(this, Run());
class Routine {
public:
    struct promise_type {
        WaitKind wait = WaitKind::None;
        double until = 0.0;
        long frame = 0;  // frame in which the routine suspended
        std::exception_ptr error;

        Routine get_return_object() { return Routine(coro::coroutine_handle<promise_type>::from_promise(*this)); }
        coro::suspend_always initial_suspend() noexcept { return {}; }
        coro::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
        static void* operator new(std::size_t size) { return detail::TakeRoutineFrame(size); }
        static void operator delete(void* frame, std::size_t size) noexcept {
            detail::GiveBackRoutineFrame(frame, size);
        }
    };
    using Handle = coro::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle(h) {}
    Routine(Routine&& other) noexcept : handle(std::exchange(other.handle, {})) {}
    Routine& operator=(Routine&& other) noexcept {
        if (this != &other) {
            if (handle) handle.destroy();
            handle = std::exchange(other.handle, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    ~Routine() {
        if (handle) handle.destroy();
    }
    Handle Release() { return std::exchange(handle, {}); }

private:
    Handle handle;
};

namespace detail {
struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept;
    void await_resume() const noexcept {}
};
}  // namespace detail

// Resumes on the first frame whose game clock has reached now + seconds (never the same frame).
inline detail::WaitAwaiter WaitSeconds(float seconds) { return {WaitKind::GameSeconds, seconds}; }
// Same on the real (unscaled) clock.
inline detail::WaitAwaiter WaitRealSeconds(float seconds) { return {WaitKind::RealSeconds, seconds}; }
// Resumes in the next frame's routine phase.
inline detail::WaitAwaiter NextFrame() { return {WaitKind::NextFrame, 0.0}; }
// Resumes at the end of this frame, after rendering, before deferred destruction.
inline detail::WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame, 0.0}; }
// Resumes the next time the routine phase runs: later in this frame when the
// routine phase is still ahead (e.g. from a start step or OnFrame), otherwise in
// the next frame. Never inside the call chain that yields.
inline detail::WaitAwaiter Yield() { return {WaitKind::Yield, 0.0}; }

struct RoutineId {
    uint64_t value = 0;
    explicit operator bool() const { return value != 0; }
};

RoutineId StartRoutine(Component* owner, Routine routine);
// Runs call after the given game seconds (resumed like WaitSeconds).
RoutineId Invoke(Component* owner, float seconds, std::function<void()> call);
// Runs call after the given real seconds.
RoutineId InvokeRealtime(Component* owner, float seconds, std::function<void()> call);
// Runs call in the next frame's routine phase.
RoutineId InvokeNextFrame(Component* owner, std::function<void()> call);
void StopRoutine(RoutineId id);
void StopAllRoutines(const Component* owner);

// The scheduler behind the calls above (frame loop and tests).
class Routines {
public:
    static void ResumeFrame();       // routine phase
    static void ResumeEndOfFrame();  // end-of-frame phase
    static size_t Count();
    static void Clear();
};

}  // namespace engine
