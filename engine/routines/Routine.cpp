/*
 * Keeps running coroutines and delayed calls in one list and resumes those that are due. Starting
 * a routine steps it at once to its first wait; the awaiter notes in the promise what it waits
 * for, and the two frame phases walk the list to test that. Before resuming an entry the walk
 * checks its owner and ends the entry if the owner is gone. Ended entries are only marked dead,
 * and are erased once no step or walk is under way.
 */
#include "engine/routines/Routine.h"

#include <vector>

#include "engine/core/Fault.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

// Either handle or call is used. A coroutine keeps its wait in its promise, so the callWait,
// callUntil and callFrame fields serve delayed calls only.
struct Entry {
    uint64_t id;
    Routine::Handle handle;  // a coroutine, or
    std::function<void()> call;  // a delayed call
    WaitKind callWait = WaitKind::None;
    double callUntil = 0.0;
    long callFrame = 0;
    Ref<Component> owner;
    uint32_t epoch = 0;
    bool dead = false;
};

std::vector<Entry> entries;
// Starts at 1 because an id of 0 means that nothing was started.
uint64_t nextId = 1;
// Depth of nested steps and walks. Above zero it holds back Compact, which would shift the indexes
// they still use.
int resuming = 0;
Routine::Handle running;  // the coroutine executing right now, if any

constexpr double kClockSlack = 1e-6;

// The epoch comparison ends an entry whose owner's activation has changed since the start, even if
// that owner is active again now.
bool OwnerGone(const Entry& e) {
    Component* c = e.owner.Get();
    return !c || c->IsDestroying() || c->ActivationEpoch() != e.epoch || !c->GetNode()->ActiveInHierarchy();
}

void Kill(Entry& e) {
    if (e.dead) return;
    e.dead = true;
    // A routine that stops itself is destroyed once it has suspended.
    if (e.handle && e.handle != running) {
        e.handle.destroy();
        e.handle = {};
    }
    e.call = nullptr;
}

// Timed waits also need a later frame, so a wait of zero seconds still skips the current one.
// Yield has no such test and can resume within the same frame.
bool Due(WaitKind kind, double until, long frame, bool endOfFrame) {
    if (endOfFrame) return kind == WaitKind::EndOfFrame;
    switch (kind) {
        case WaitKind::NextFrame: return Time::FrameCount() > frame;
        case WaitKind::Yield: return true;
        case WaitKind::GameSeconds: return Time::FrameCount() > frame && Time::GameTime() + kClockSlack >= until;
        case WaitKind::RealSeconds: return Time::FrameCount() > frame && Time::RealTime() + kClockSlack >= until;
        default: return false;
    }
}

void Compact() {
    if (resuming == 0) std::erase_if(entries, [](const Entry& e) { return e.dead; });
}

// Resumes one coroutine entry; returns the error it raised, if any.
std::exception_ptr Step(size_t index) {
    Routine::Handle h = entries[index].handle;
    // With no wait set the entry is not due, so a nested walk passes over it while it runs.
    h.promise().wait = WaitKind::None;
    Routine::Handle outer = running;
    running = h;
    h.resume();
    running = outer;
    Entry& e = entries[index];  // the vector may have grown
    // Copied out first, because destroying the coroutine frame destroys the promise that holds it.
    std::exception_ptr error = h.promise().error;
    if (e.dead && e.handle) {
        e.handle.destroy();
        e.handle = {};
    } else if (h.done() || error) {
        Kill(e);
    }
    return error;
}

// A routine is a call chain of its own: a fault in it ends that routine, is
// reported with its owner, and the others go on.
void ReportRoutineFault(const Ref<Component>& owner, std::exception_ptr error) {
    if (error) ReportFault("routine", FaultSourceOf(owner.Get()), error);
}

void Resume(bool endOfFrame) {
    ++resuming;
    // The count is fixed up front, so entries added during the walk are left for a later one.
    size_t count = entries.size();
    for (size_t i = 0; i < count; ++i) {
        if (entries[i].dead) continue;
        if (OwnerGone(entries[i])) {
            Kill(entries[i]);
            continue;
        }
        if (entries[i].handle) {
            auto& p = entries[i].handle.promise();
            if (Due(p.wait, p.until, p.frame, endOfFrame)) {
                Ref<Component> owner = entries[i].owner;
                ReportRoutineFault(owner, Step(i));
            }
        } else if (Due(entries[i].callWait, entries[i].callUntil, entries[i].callFrame, endOfFrame)) {
            // The call is moved out and its entry ended before it runs, so it runs once even if it
            // throws, and may add entries that reallocate the list.
            std::function<void()> call = std::move(entries[i].call);
            Component* owner = entries[i].owner.Get();
            Kill(entries[i]);
            CatchFault("delayed call", owner, call);
        }
    }
    --resuming;
    Compact();
}

uint64_t AddCall(Component* owner, WaitKind kind, double until, std::function<void()> call) {
    if (!owner || !owner->GetNode() || !owner->GetNode()->ActiveInHierarchy()) {
        Log::Error("A delayed call was requested on an inactive or missing component; it will not run");
        return 0;
    }
    Entry e{nextId++, {}, std::move(call), kind, until, Time::FrameCount(), owner, owner->ActivationEpoch()};
    entries.push_back(std::move(e));
    return entries.back().id;
}

}  // namespace

// WaitSeconds(0.5) at game time 10.0 in frame 100 stores 10.5 and 100, so the routine resumes from
// frame 101 on, once the clock reaches 10.5.
void detail::WaitAwaiter::await_suspend(Routine::Handle h) const noexcept {
    auto& p = h.promise();
    p.wait = kind;
    p.frame = Time::FrameCount();
    if (kind == WaitKind::GameSeconds) p.until = Time::GameTime() + seconds;
    if (kind == WaitKind::RealSeconds) p.until = Time::RealTime() + seconds;
}

RoutineId StartRoutine(Component* owner, Routine routine) {
    // Ownership passes from the Routine to this function, so the refusal below must destroy the
    // handle itself.
    Routine::Handle h = routine.Release();
    if (!h) return {};
    if (!owner || !owner->GetNode() || !owner->GetNode()->ActiveInHierarchy() || owner->IsDestroying()) {
        Log::Error("A routine was started on an inactive or missing component; it will not run");
        h.destroy();
        return {};
    }
    uint64_t id = nextId++;
    entries.push_back(Entry{id, h, nullptr, WaitKind::None, 0.0, 0, owner, owner->ActivationEpoch()});
    ++resuming;
    std::exception_ptr error = Step(entries.size() - 1);
    --resuming;
    Compact();
    ReportRoutineFault(owner, error);
    return {id};
}

RoutineId Invoke(Component* owner, float seconds, std::function<void()> call) {
    return {AddCall(owner, WaitKind::GameSeconds, Time::GameTime() + seconds, std::move(call))};
}

RoutineId InvokeRealtime(Component* owner, float seconds, std::function<void()> call) {
    return {AddCall(owner, WaitKind::RealSeconds, Time::RealTime() + seconds, std::move(call))};
}

RoutineId InvokeNextFrame(Component* owner, std::function<void()> call) {
    return {AddCall(owner, WaitKind::NextFrame, 0.0, std::move(call))};
}

void StopRoutine(RoutineId id) {
    for (Entry& e : entries)
        if (e.id == id.value) Kill(e);
    Compact();
}

void StopAllRoutines(const Component* owner) {
    for (Entry& e : entries)
        if (e.owner.Get() == owner) Kill(e);
    Compact();
}

void Routines::ResumeFrame() { Resume(false); }
void Routines::ResumeEndOfFrame() { Resume(true); }

size_t Routines::Count() {
    size_t n = 0;
    // Dead entries can linger until Compact runs, so they are left out.
    for (const Entry& e : entries)
        if (!e.dead) ++n;
    return n;
}

// Marks entries instead of emptying the list, which keeps the indexes of a walk valid when a
// routine calls this.
void Routines::Clear() {
    for (Entry& e : entries) Kill(e);
    Compact();
}

}  // namespace engine
