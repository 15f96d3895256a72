#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/FrameLoop.h"
#include "engine/core/Time.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenCurves.h"

namespace engine {
namespace {
constexpr size_t kPrefetch = 4;

glm::vec4 FromQuat(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
glm::quat ToQuat(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }

void PrepareArc(TweenData& d) {
    glm::quat end = ToQuat(d.to);
    d.arc = TweenCurves::PrepareSlerp(ToQuat(d.from), end);
    d.invSinArc = d.arc > 0.0f ? 1.0f / std::sin(d.arc) : 0.0f;
    d.to = FromQuat(end);
}

int CurrentEpoch() { return Scene::Current() ? Scene::Current()->LoadCount() : 0; }

// Names a tween's code in a fault report: the callback's type and the node it moves.
FaultSource TweenSource(const TweenData& d, const std::type_info& code) {
    const Node* n = d.hasNode ? d.node.Get() : nullptr;
    return {TypeName(code), n ? n->Path() : std::string()};
}

// A tween callback is a dispatch boundary: its fault is logged and the pass goes on.
void RunCallback(const TweenData& d, const std::function<void()>& callback) {
    CatchFault("tween callback", [&] { return TweenSource(d, callback.target_type()); }, callback);
}

float PlayLength(const TweenData& d) { return d.kind == TweenKind::Sequence ? d.sequenceLength : d.duration; }
}  // namespace

// Each manager numbers its slots' generations from its own base, so a handle
// kept from an earlier manager (tests make many) cannot name a new tween.
TweenManager::TweenManager() : previous(current), generationBase((++managersMade << 16) | 1u) { current = this; }

TweenManager::TweenManager(FrameLoop& app) : TweenManager() {
    phase = app.OnPhase(FramePhase::Tweens, [this] { Advance(Time::DeltaTime()); });
}

TweenManager::~TweenManager() {
    if (current == this) current = previous;
}

TweenId TweenManager::Create(TweenKind kind) {
    uint32_t index;
    if (!freeSlots.empty()) {
        index = freeSlots.back();
        freeSlots.pop_back();
    } else {
        if ((slotCount >> kChunkShift) >= chunks.size()) chunks.push_back(std::make_unique<TweenData[]>(kChunkSize));
        index = slotCount++;
        Slot(index).generation = generationBase;
    }
    TweenData& d = Slot(index);
    d.live = true;
    d.kind = kind;
    d.loadEpoch = CurrentEpoch();
    active.push_back(index);
    activeNodes.push_back(nullptr);
    return {index, d.generation};
}

TweenData* TweenManager::FindAny(TweenId id) {
    if (id.index >= slotCount) return nullptr;
    TweenData& d = Slot(id.index);
    return d.live && d.generation == id.generation ? &d : nullptr;
}

TweenData* TweenManager::Find(TweenId id) {
    TweenData* d = FindAny(id);
    return d && !d->killed ? d : nullptr;
}

bool TweenManager::Alive(const TweenData& d, int epoch) const {
    if (d.loadEpoch != epoch) return false;
    if (d.hasNode) {
        Node* n = d.node.Get();
        if (!n || n->IsDestroying()) return false;
    }
    return !d.hasLink || d.link.Get() != nullptr;
}

bool TweenManager::OnNode(const TweenData& d, const Node* node) const {
    return d.live && !d.killed && !d.inSequence && d.hasNode && d.node.Names(node);
}

void TweenManager::Advance(float dt) {
    assert(!advancing && "TweenManager::Advance called from inside a tween callback");
    advancing = true;
    retargeted = false;
    int epoch = CurrentEpoch();
    size_t count = active.size();
    passListed = count;
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
        if (i + kPrefetch < count) {
            // Slots and nodes are spread over memory; fetch ahead what the next
            // tweens touch: their slots, then the table slot of the target
            // named there, then (through the handle: a node gone since must
            // not be touched) the target's node.
            const TweenData& ahead = Slot(active[i + kPrefetch]);
            __builtin_prefetch(&ahead);
            __builtin_prefetch(reinterpret_cast<const char*>(&ahead) + 64);
            if (i + 2 * kPrefetch < count) __builtin_prefetch(&Slot(active[i + 2 * kPrefetch]));
        }
        if (i + kPrefetch / 2 < count) Slot(active[i + kPrefetch / 2]).node.Prefetch();
        if (i + 1 < count)
            if (const Node* n = Slot(active[i + 1]).node.Get()) n->PrefetchPose();
        uint32_t index = active[i];
        TweenData& d = Slot(index);
        if (!d.live || d.inSequence) continue;  // freed, or now driven by its sequence
        if (d.killed || !Alive(d, epoch)) {
            pendingFree.push_back(index);
            continue;
        }
        d.time += dt;
        if (d.loops < 0) KeepClockSmall(d);
        // A tween whose setter or sequence throws is stopped, so it is reported once.
        bool done = false;
        if (!CatchFault("tween", [&] { return TweenSource(d, d.value.SetterType()); }, [&] { done = Step(d, d.time); }))
            d.killed = true;
        if (d.killed) {
            pendingFree.push_back(index);
        } else if (done) {
            d.killed = true;
            std::function<void()> callback = std::move(d.onComplete);
            pendingFree.push_back(index);
            if (callback) RunCallback(d, callback);
        } else {
            activeNodes[kept] = d.hasNode ? d.node.Get() : nullptr;
            active[kept++] = index;
        }
    }
    // Every kept tween has its node beside it now, as has every one made in
    // the pass, unless a callback of the pass pointed a target elsewhere.
    nodesHold = !retargeted;
    // Tweens created by callbacks during the pass start in the next one.
    for (size_t i = count; i < active.size(); ++i) {
        activeNodes[kept] = activeNodes[i];
        active[kept++] = active[i];
    }
    active.resize(kept);
    activeNodes.resize(kept);
    advancing = false;
    for (uint32_t index : pendingFree) Free(index);
    pendingFree.clear();
}

// An endless tween drops whole pairs of plays from its clock, so its time
// keeps full float precision however long it runs (pairs keep yoyo parity).
void TweenManager::KeepClockSmall(TweenData& d) {
    float pair = 2.0f * PlayLength(d);
    if (!d.started || pair <= 0.0f || d.time - d.delay < 2.0f * pair) return;
    d.time -= pair;
    d.lastPlay -= 2;
}

bool TweenManager::Step(TweenData& d, float time) {
    if (time < d.delay) {
        // Only a sequence playing backwards brings a started tween back before its delay.
        if (d.started) Apply(d, 0.0f);
        return false;
    }
    if (!d.started) {
        d.started = true;
        Begin(d);
    }
    float length = PlayLength(d);
    float since = time - d.delay;
    int play = 0;
    float fraction = 1.0f;
    bool done = false;
    if (length <= 0.0f) {
        play = d.loops > 0 ? d.loops - 1 : 0;
        done = true;
    } else if (d.loops > 0 && since >= length * float(d.loops)) {
        play = d.loops - 1;
        done = true;
    } else {
        play = int(since / length);
        fraction = std::clamp((since - float(play) * length) / length, 0.0f, 1.0f);
    }
    bool backwards = d.loopType == LoopType::Yoyo && (play % 2) == 1;
    if (d.kind == TweenKind::Sequence && play != d.lastPlay) {
        // Finish the play that ended, then turn round (yoyo) or start over.
        bool wasBackwards = d.loopType == LoopType::Yoyo && (d.lastPlay % 2) == 1;
        DriveSequence(d, wasBackwards ? 0.0f : d.sequenceLength);
        if (d.killed) return false;
        if (!backwards) {
            if (d.loopType == LoopType::Restart) RewindValues(d);
            for (SequenceItem& item : d.items)
                if (TweenData* c = FindAny(item.child)) c->completed = false;
            d.sequenceCursor = -1.0f;
        }
        d.lastPlay = play;
    }
    Apply(d, backwards ? 1.0f - fraction : fraction);
    return done;
}

void TweenManager::Begin(TweenData& d) {
    Node* n = d.node.Get();
    switch (d.kind) {
        case TweenKind::Position:
            if (n) d.from = glm::vec4(n->Position(), 0.0f);
            break;
        case TweenKind::LocalPosition:
        case TweenKind::LocalJump:
            if (n) d.from = glm::vec4(n->LocalPosition(), 0.0f);
            break;
        case TweenKind::LocalHeight:
            if (n) d.from.x = n->LocalPosition().y;
            break;
        case TweenKind::LocalRotation:
            if (n) {
                d.from = FromQuat(n->LocalRotation());
                PrepareArc(d);
            }
            break;
        case TweenKind::LocalScale:
        case TweenKind::PunchScale:
            if (n) d.from = glm::vec4(n->LocalScale(), 0.0f);
            break;
        case TweenKind::LookAt:
            if (n) {
                glm::quat start = n->Rotation();
                d.from = FromQuat(start);
                glm::vec3 dir = glm::vec3(d.to) - n->Position();
                glm::quat end = start;
                if (d.verticalOnly) {
                    if (dir.x * dir.x + dir.z * dir.z > 1e-12f) {
                        glm::vec3 euler = EulerFromQuat(start);
                        euler.y = glm::degrees(std::atan2(dir.x, dir.z));
                        end = QuatFromEuler(euler);
                    }
                } else if (glm::dot(dir, dir) > 1e-12f) {
                    end = TweenCurves::LookRotation(dir);
                }
                d.to = FromQuat(end);  // the point is not needed again
                PrepareArc(d);
            }
            break;
        case TweenKind::Value:
        case TweenKind::PunchValue:
            d.value.Get(d.from);
            break;
        case TweenKind::Sequence:
            d.sequenceCursor = -1.0f;
            d.lastPlay = 0;
            break;
    }
}

void TweenManager::Apply(TweenData& d, float fraction) {
    if (d.kind == TweenKind::Sequence) {
        DriveSequence(d, EaseValue(d.ease, fraction) * d.sequenceLength);
        return;
    }
    if (d.hasLink && !d.link.Get()) return;
    float e = EaseValue(d.ease, fraction);
    if (d.kind == TweenKind::Value) {
        d.value.Set(glm::mix(d.from, d.to, e));
        return;
    }
    if (d.kind == TweenKind::PunchValue) {
        d.value.Set(d.from + d.to * TweenCurves::Punch(e, d.vibrato, d.elasticity));
        return;
    }
    Node* n = d.node.Get();
    if (!n) return;
    switch (d.kind) {
        case TweenKind::Position:
            n->SetPosition(glm::vec3(glm::mix(d.from, d.to, e)));
            break;
        case TweenKind::LocalPosition:
            n->SetLocalPosition(glm::vec3(glm::mix(d.from, d.to, e)));
            break;
        case TweenKind::LocalHeight: {
            glm::vec3 p = n->LocalPosition();
            p.y = d.from.x + (d.to.x - d.from.x) * e;
            n->SetLocalPosition(p);
            break;
        }
        case TweenKind::LocalRotation:
            n->SetLocalRotation(TweenCurves::Slerp(ToQuat(d.from), ToQuat(d.to), d.arc, d.invSinArc, e));
            break;
        case TweenKind::LocalScale:
            n->SetLocalScale(glm::vec3(glm::mix(d.from, d.to, e)));
            break;
        case TweenKind::LookAt:
            n->SetRotation(TweenCurves::Slerp(ToQuat(d.from), ToQuat(d.to), d.arc, d.invSinArc, e));
            break;
        case TweenKind::LocalJump: {
            // The ease shapes the travel; the hops keep even time, like a body under gravity.
            glm::vec3 p = glm::vec3(glm::mix(d.from, d.to, e));
            p.y += d.height * TweenCurves::Hop(fraction, d.jumps);
            n->SetLocalPosition(p);
            break;
        }
        case TweenKind::PunchScale:
            n->SetLocalScale(glm::vec3(d.from + d.to * TweenCurves::Punch(e, d.vibrato, d.elasticity)));
            break;
        default:
            break;
    }
}

// Moves the sequence's own clock to `cursor`, updating the children whose
// span the move crosses, in time order (reverse order when going backwards).
// Callbacks fire when the clock passes them going forwards.
void TweenManager::DriveSequence(TweenData& seq, float cursor) {
    float last = seq.sequenceCursor;
    seq.sequenceCursor = cursor;
    size_t count = seq.items.size();
    bool forwards = cursor >= last;
    for (size_t k = 0; k < count; ++k) {
        SequenceItem& item = seq.items[forwards ? k : count - 1 - k];
        float start = item.start, end = item.start + item.span;
        if (forwards ? (end < last || start > cursor) : (start > last || end < cursor)) continue;
        if (item.kind == SequenceItem::Kind::Callback) {
            if (forwards && last < start && start <= cursor && item.callback) {
                RunCallback(seq, item.callback);
                if (seq.killed) return;
            }
        } else if (item.kind == SequenceItem::Kind::Tween) {
            TweenData* child = Find(item.child);
            if (!child || !Alive(*child, child->loadEpoch)) continue;
            bool done = Step(*child, std::clamp(cursor - start, 0.0f, item.span));
            if (done && forwards && !child->completed) {
                child->completed = true;
                if (child->onComplete) {
                    std::function<void()> callback = child->onComplete;
                    RunCallback(*child, callback);
                }
                if (seq.killed) return;
            }
        }
    }
}

void TweenManager::RewindValues(TweenData& d) {
    if (!d.started) return;
    if (d.kind == TweenKind::Sequence) {
        for (size_t k = d.items.size(); k-- > 0;)
            if (TweenData* child = FindAny(d.items[k].child)) RewindValues(*child);
        d.sequenceCursor = -1.0f;
        return;
    }
    if (Alive(d, d.loadEpoch)) Apply(d, 0.0f);
}

void TweenManager::Target(TweenData& d, Node* node, bool onNode) {
    d.node = node;
    d.hasNode = onNode;
    // The last one made (in a pass: one made by a callback of it) is put
    // right in place; any other may be listed under its old node.
    const bool last = !active.empty() && &Slot(active.back()) == &d;
    if (last && (!advancing || active.size() > passListed)) {
        activeNodes.back() = onNode ? node : nullptr;
        return;
    }
    nodesHold = false;
    retargeted = true;
}

bool TweenManager::MayBeOn(size_t at, const Node* node) const {
    // Inside a pass the list is being compacted: every slot is read.
    return advancing || !nodesHold || activeNodes[at] == node;
}

int TweenManager::Kill(const Node* node) {
    int n = 0;
    for (size_t i = 0; i < active.size(); ++i) {
        if (!MayBeOn(i, node)) continue;
        TweenData& d = Slot(active[i]);
        if (!OnNode(d, node)) continue;
        d.killed = true;
        ++n;
    }
    return n;
}

int TweenManager::Rewind(const Node* node) {
    int n = 0;
    for (size_t i = active.size(); i-- > 0;) {
        if (!MayBeOn(i, node)) continue;
        TweenData& d = Slot(active[i]);
        if (!OnNode(d, node)) continue;
        RewindValues(d);
        d.killed = true;
        ++n;
    }
    return n;
}

void TweenManager::KillAll() {
    for (uint32_t index : active) Slot(index).killed = true;
}

int TweenManager::CountOn(const Node* node) const {
    int n = 0;
    for (size_t i = 0; i < active.size(); ++i)
        if (MayBeOn(i, node) && OnNode(Slot(active[i]), node)) ++n;
    return n;
}

size_t TweenManager::ActiveCount() const {
    size_t n = 0;
    for (uint32_t index : active) {
        const TweenData& d = Slot(index);
        if (d.live && !d.killed && !d.inSequence) ++n;
    }
    return n;
}

bool TweenManager::Append(TweenId sequenceId, TweenId childId) {
    TweenData* seq = Find(sequenceId);
    TweenData* child = Find(childId);
    bool fits = seq && child && seq != child && seq->kind == TweenKind::Sequence && !seq->started &&
                !child->started && !child->inSequence;
    assert(fits && "Append takes a new tween that is in no sequence, into a sequence that has not started");
    if (!fits) return false;
    child->inSequence = true;
    int plays = child->loops > 0 ? child->loops : 1;  // a child cannot loop forever
    child->loops = plays;
    SequenceItem item;
    item.kind = SequenceItem::Kind::Tween;
    item.span = child->delay + PlayLength(*child) * float(plays);
    item.child = childId;
    AppendItem(sequenceId, std::move(item));
    return true;
}

void TweenManager::AppendItem(TweenId sequenceId, SequenceItem item) {
    TweenData* seq = Find(sequenceId);
    if (!seq || seq->kind != TweenKind::Sequence) return;
    assert(!seq->started && "a sequence cannot grow once it has started");
    if (seq->started) return;
    item.start = seq->sequenceLength;
    seq->sequenceLength += item.span;
    seq->items.push_back(std::move(item));
}

void TweenManager::Free(uint32_t index) {
    TweenData& d = Slot(index);
    if (!d.live) return;
    d.live = false;  // first, so a child that names its parent cannot loop back
    for (SequenceItem& item : d.items)
        if (item.kind == SequenceItem::Kind::Tween && FindAny(item.child)) Free(item.child.index);
    Release(index);
}

void TweenManager::Release(uint32_t index) {
    TweenData& d = Slot(index);
    uint32_t generation = d.generation + 1;
    std::vector<SequenceItem> items = std::move(d.items);
    items.clear();
    d = TweenData();
    d.items = std::move(items);  // keeps its capacity for the next sequence in this slot
    d.generation = generation == 0 ? 1 : generation;
    freeSlots.push_back(index);
}

}  // namespace engine
