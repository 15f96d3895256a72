#pragma once
#include <functional>

#include "engine/tween/TweenData.h"

namespace engine {

class Component;

namespace detail {
void TweenSetEase(TweenId id, Ease ease);
void TweenSetDelay(TweenId id, float seconds);
void TweenSetLoops(TweenId id, int count, LoopType type);
void TweenOnComplete(TweenId id, std::function<void()> callback);
void TweenSetTarget(TweenId id, Node* node);
void TweenSetTarget(TweenId id, Component* component);
void TweenKill(TweenId id);
bool TweenIsActive(TweenId id);
}  // namespace detail

// Fluent options shared by tweens and sequences. Every call on a handle whose
// tween has finished or was stopped does nothing, so handles may be kept.
template <class Self>
class TweenOptions {
public:
    // Curve of the tween (default out-quad; sequences default to linear time).
    Self& SetEase(Ease ease) {
        detail::TweenSetEase(id, ease);
        return self();
    }
    // Seconds before the tween starts (and takes its start values).
    Self& SetDelay(float seconds) {
        detail::TweenSetDelay(id, seconds);
        return self();
    }
    // Number of plays (1: once; -1: forever) and how each play after the first runs.
    Self& SetLoops(int count, LoopType type = LoopType::Restart) {
        detail::TweenSetLoops(id, count, type);
        return self();
    }
    // Called once when the tween completes (inside a looping sequence: once per
    // play of the sequence); never when it is killed, rewound or its target goes.
    Self& OnComplete(std::function<void()> callback) {
        detail::TweenOnComplete(id, std::move(callback));
        return self();
    }
    // Ties the tween to a node: it counts as one of the node's tweens for
    // Kill/Rewind and stops when the node is destroyed. A component target
    // also stops the tween when the component is destroyed.
    Self& SetTarget(Node* node) {
        detail::TweenSetTarget(id, node);
        return self();
    }
    Self& SetTarget(Component* component) {
        detail::TweenSetTarget(id, component);
        return self();
    }

    // Stops the tween without completing it.
    void Kill() { detail::TweenKill(id); }
    // True until the tween completes or is stopped (also while in its delay).
    bool IsActive() const { return detail::TweenIsActive(id); }
    TweenId Id() const { return id; }

protected:
    TweenOptions() = default;
    explicit TweenOptions(TweenId tweenId) : id(tweenId) {}
    Self& self() { return static_cast<Self&>(*this); }
    TweenId id;
};

// Handle of one tween, cheap to copy.
class TweenHandle : public TweenOptions<TweenHandle> {
public:
    TweenHandle() = default;
    explicit TweenHandle(TweenId tweenId) : TweenOptions(tweenId) {}
};

// A timeline of tweens, pauses and calls, played one after the other. Build
// it completely before the next tween pass (a started sequence no longer
// grows); set each tween's options before appending it (a tween inside a
// sequence cannot loop forever: it plays once). Appended tweens
// belong to the sequence: Kill/Rewind on their nodes leave them alone, and
// a child whose node is destroyed is skipped while the sequence goes on.
class TweenSequence : public TweenOptions<TweenSequence> {
public:
    TweenSequence() = default;
    explicit TweenSequence(TweenId tweenId) : TweenOptions(tweenId) {}

    TweenSequence& Append(TweenHandle tween);
    TweenSequence& Append(const TweenSequence& sequence);
    TweenSequence& AppendInterval(float seconds);
    TweenSequence& AppendCallback(std::function<void()> callback);
};

}  // namespace engine
