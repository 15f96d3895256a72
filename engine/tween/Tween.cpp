/*
 * Builds tweens and edits their settings; the data itself belongs to the current TweenManager.
 * Each factory goes through Make, which creates an entry and returns a handle holding just its id,
 * and then fills in what its kind needs. Later calls on a handle or sequence look the id up again,
 * so they do nothing once the tween or the manager is gone. No value is animated here.
 */
#include "engine/tween/Tween.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {
// For creating tweens, where a missing manager is a mistake and asserts. With asserts compiled out
// it returns null and Make gives back an empty handle.
TweenManager* Manager() {
    TweenManager* m = TweenManager::Current();
    assert(m && "no TweenManager: the process (or test) makes one after its App");
    return m;
}

// Finds a tween's data by id, or null when there is no manager or the manager no longer knows the
// id. Callers look it up afresh each time instead of keeping the pointer.
TweenData* Data(TweenId id) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Find(id) : nullptr;
}

// The common path of the factories: creates the entry, stores duration and end value, and attaches
// the node. The end value travels as a vec4 whatever the kind, with unused components 0.
TweenHandle Make(TweenKind kind, Node* node, float duration, glm::vec4 to) {
    TweenManager* m = Manager();
    if (!m) return {};
    TweenId id = m->Create(kind);
    TweenData* d = m->Find(id);
    // A negative duration becomes 0.
    d->duration = std::max(duration, 0.0f);
    d->to = to;
    // Node kinds always have a target: one made on no node stops at once.
    if (kind != TweenKind::Value && kind != TweenKind::PunchValue && kind != TweenKind::Sequence)
        m->Target(*d, node, true);
    return TweenHandle(id);
}

// Creates a tween that works through a getter and setter instead of a node. The kind must be Value
// or PunchValue: Make would treat another kind, apart from Sequence, as a node tween without a
// node.
template <class Get, class Set>
TweenHandle MakeValue(TweenKind kind, Get get, Set set, glm::vec4 to, float duration) {
    TweenHandle h = Make(kind, nullptr, duration, to);
    if (TweenData* d = Data(h.Id())) d->value.Bind(std::move(get), std::move(set));
    return h;
}

// Adds the punch settings to a tween already made and passes the handle through. Vibrato is at
// least 1 and elasticity lies in [0, 1], so 0 and 1.5 are stored as 1 and 1.
TweenHandle MakePunch(TweenHandle h, int vibrato, float elasticity) {
    if (TweenData* d = Data(h.Id())) {
        d->vibrato = std::max(vibrato, 1);
        d->elasticity = std::clamp(elasticity, 0.0f, 1.0f);
    }
    return h;
}
}  // namespace

namespace detail {
void TweenSetEase(TweenId id, Ease ease) {
    if (TweenData* d = Data(id)) d->ease = ease;
}
void TweenSetDelay(TweenId id, float seconds) {
    if (TweenData* d = Data(id)) d->delay = std::max(seconds, 0.0f);
}
void TweenSetLoops(TweenId id, int count, LoopType type) {
    if (TweenData* d = Data(id)) {
        // Any negative count is stored as -1 and 0 becomes 1: -5 gives -1, 0 gives 1, 3 stays 3.
        d->loops = count < 0 ? -1 : std::max(count, 1);
        d->loopType = type;
    }
}
void TweenOnComplete(TweenId id, std::function<void()> callback) {
    if (TweenData* d = Data(id)) d->onComplete = std::move(callback);
}
void TweenSetTarget(TweenId id, Node* node) {
    // Data found the tween, so Current() cannot be null here. A null node passes false, unlike in
    // Make, which passes true for a node kind even when the node is null.
    if (TweenData* d = Data(id)) TweenManager::Current()->Target(*d, node, node != nullptr);
}
// Targets the component's node and also records the component as the link. Null clears both the
// target and the link.
void TweenSetTarget(TweenId id, Component* component) {
    if (TweenData* d = Data(id)) {
        TweenManager::Current()->Target(*d, component ? component->GetNode() : nullptr, component != nullptr);
        // Set after Target, together with hasLink, which records separately from the pointer that
        // a link was given.
        d->link = component;
        d->hasLink = component != nullptr;
    }
}
void TweenKill(TweenId id) {
    // Only marks the tween; the entry is not erased here, so a kill does not pull data away from
    // code that is still using it.
    if (TweenData* d = Data(id)) d->killed = true;
}
bool TweenIsActive(TweenId id) { return Data(id) != nullptr; }
}  // namespace detail

// Hands both ids to the manager, which does the joining. Returns the sequence itself so that calls
// can be chained, even when there is no manager and nothing is added.
TweenSequence& TweenSequence::Append(TweenHandle tween) {
    if (TweenManager* m = TweenManager::Current()) m->Append(id, tween.Id());
    return *this;
}

TweenSequence& TweenSequence::Append(const TweenSequence& sequence) {
    if (TweenManager* m = TweenManager::Current()) m->Append(id, sequence.Id());
    return *this;
}

TweenSequence& TweenSequence::AppendInterval(float seconds) {
    SequenceItem item;
    item.kind = SequenceItem::Kind::Interval;
    // A negative interval counts as 0, so it cannot shorten the sequence.
    item.span = std::max(seconds, 0.0f);
    if (TweenManager* m = TweenManager::Current()) m->AppendItem(id, std::move(item));
    return *this;
}

TweenSequence& TweenSequence::AppendCallback(std::function<void()> callback) {
    SequenceItem item;
    item.kind = SequenceItem::Kind::Callback;
    item.callback = std::move(callback);
    if (TweenManager* m = TweenManager::Current()) m->AppendItem(id, std::move(item));
    return *this;
}

TweenHandle Tween::Move(Node* node, glm::vec3 worldPosition, float duration) {
    return Make(TweenKind::Position, node, duration, glm::vec4(worldPosition, 0.0f));
}

TweenHandle Tween::MoveLocal(Node* node, glm::vec3 localPosition, float duration) {
    return Make(TweenKind::LocalPosition, node, duration, glm::vec4(localPosition, 0.0f));
}

TweenHandle Tween::MoveLocalY(Node* node, float localY, float duration) {
    return Make(TweenKind::LocalHeight, node, duration, glm::vec4(localY, 0.0f, 0.0f, 0.0f));
}

// The angles become a quaternion up front, packed into the vec4 as x, y, z, w; code that unpacks
// it must keep that order.
TweenHandle Tween::RotateLocal(Node* node, glm::vec3 eulerDegrees, float duration) {
    glm::quat q = QuatFromEuler(eulerDegrees);
    return Make(TweenKind::LocalRotation, node, duration, glm::vec4(q.x, q.y, q.z, q.w));
}

TweenHandle Tween::ScaleLocal(Node* node, glm::vec3 scale, float duration) {
    return Make(TweenKind::LocalScale, node, duration, glm::vec4(scale, 0.0f));
}

TweenHandle Tween::LookAt(Node* node, glm::vec3 worldPoint, float duration, bool verticalOnly) {
    TweenHandle h = Make(TweenKind::LookAt, node, duration, glm::vec4(worldPoint, 0.0f));
    if (TweenData* d = Data(h.Id())) d->verticalOnly = verticalOnly;
    return h;
}

// The height is stored as given, but the number of jumps is raised to at least 1.
TweenHandle Tween::JumpLocal(Node* node, glm::vec3 localEnd, float height, int jumps, float duration) {
    TweenHandle h = Make(TweenKind::LocalJump, node, duration, glm::vec4(localEnd, 0.0f));
    if (TweenData* d = Data(h.Id())) {
        d->height = height;
        d->jumps = std::max(jumps, 1);
    }
    return h;
}

// Here the end value slot carries the punch vector, not a scale to arrive at.
TweenHandle Tween::PunchScale(Node* node, glm::vec3 punch, float duration, int vibrato, float elasticity) {
    return MakePunch(Make(TweenKind::PunchScale, node, duration, glm::vec4(punch, 0.0f)), vibrato, elasticity);
}

TweenHandle Tween::Float(std::function<float()> get, std::function<void(float)> set, float to, float duration) {
    return MakeValue(TweenKind::Value, std::move(get), std::move(set), glm::vec4(to, 0.0f, 0.0f, 0.0f), duration);
}

// The target is carried as a float, which holds whole numbers exactly up to 16777216.
TweenHandle Tween::Int(std::function<int()> get, std::function<void(int)> set, int to, float duration) {
    return MakeValue(TweenKind::Value, std::move(get), std::move(set), glm::vec4(float(to), 0.0f, 0.0f, 0.0f),
                     duration);
}

TweenHandle Tween::Vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                        float duration) {
    return MakeValue(TweenKind::Value, std::move(get), std::move(set), glm::vec4(to, 0.0f, 0.0f), duration);
}

TweenHandle Tween::Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                         float duration) {
    return MakeValue(TweenKind::Value, std::move(get), std::move(set), to, duration);
}

TweenHandle Tween::PunchVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 punch,
                             float duration, int vibrato, float elasticity) {
    TweenHandle h =
        MakeValue(TweenKind::PunchValue, std::move(get), std::move(set), glm::vec4(punch, 0.0f, 0.0f), duration);
    return MakePunch(h, vibrato, elasticity);
}

// Starts with duration 0 and no items; the Append calls add them. Linear replaces the default
// out-quad, so the sequence's own curve does not bend the timing of tweens that have their own
// easing.
TweenSequence Tween::Sequence() {
    TweenHandle h = Make(TweenKind::Sequence, nullptr, 0.0f, glm::vec4(0.0f));
    if (TweenData* d = Data(h.Id())) d->ease = Ease::Linear;
    return TweenSequence(h.Id());
}

// Like Rewind and CountOn below, returns 0 without a manager instead of asserting, so cleanup code
// may call it after the manager is gone.
int Tween::Kill(const Node* node) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Kill(node) : 0;
}

int Tween::Rewind(const Node* node) {
    TweenManager* m = TweenManager::Current();
    return m ? m->Rewind(node) : 0;
}

int Tween::CountOn(const Node* node) {
    TweenManager* m = TweenManager::Current();
    return m ? m->CountOn(node) : 0;
}

}  // namespace engine
