#include "engine/animation/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/animation/AnimatorControllerAsset.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Log.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {

constexpr int kMaxLoopsPerAdvance = 256;

// Enabled animators in one flat list: an animator leaves it when disabled
// (destruction disables first) and, failing that, when freed. Beside each
// animator the list keeps its bounds root as last found, copied after every
// advance: the walk asks for the root's table slot and node from here, well
// ahead and without reading the animator first. Only ever used to prefetch,
// so a stale copy costs a wasted fetch, never a wrong read.
struct Entry {
    Animator* animator = nullptr;
    Ref<Node> root;
};
struct Registry {
    std::vector<Entry> items;
    bool walking = false;
    bool holes = false;
};
Registry& Animators() {
    static Registry registry;
    return registry;
}

std::vector<std::type_index>& PictureClasses() {
    static std::vector<std::type_index> classes;
    return classes;
}

const std::vector<std::string> kNoNames;
const std::string kNoState;

double ClipTime(double t, float length, bool loop) {
    if (loop) return std::fmod(t, double(length));
    return std::min(t, double(length));
}

}  // namespace

// --- registry ---------------------------------------------------------------

void Animator::AdvanceAll(float deltaTime) {
    Registry& r = Animators();
    r.walking = true;
    size_t count = r.items.size();  // animators enabled by handlers start next frame
    // Animators live apart in memory: ask early for the lines an advance
    // reads and for the bounds root's table slot, then for the root's node.
    constexpr size_t kAhead = 8, kRootAhead = 4;
    for (size_t i = 0; i < count; ++i) {
        if (i + kAhead < count) {
            const Entry& ahead = r.items[i + kAhead];
            const char* next = reinterpret_cast<const char*>(ahead.animator);
            if (next)
                for (size_t line = 0; line < sizeof(Animator); line += 64) __builtin_prefetch(next + line);
            ahead.root.Prefetch();
        }
        // Through the handle (its slot asked for above): a root destroyed
        // since must not be touched, not even for its address.
        if (i + kRootAhead < count)
            if (const Node* root = r.items[i + kRootAhead].root.Get()) root->PrefetchPose();
        Animator* a = r.items[i].animator;
        if (!a || !a->IsActiveAndEnabled()) continue;
        a->Advance(deltaTime);
        // Read again: handlers may have switched it off or grown the list.
        if (Entry& e = r.items[i]; e.animator == a) e.root = a->boundsRoot;
    }
    r.walking = false;
    if (r.holes) {
        std::erase_if(r.items, [](const Entry& e) { return !e.animator; });
        r.holes = false;
    }
}

void Animator::CountAsPicture(std::type_index componentClass) {
    auto& classes = PictureClasses();
    if (std::find(classes.begin(), classes.end(), componentClass) == classes.end()) classes.push_back(componentClass);
}

void Animator::WriteOwedPoses(Node& root) {
    for (const auto& c : root.Components())
        if (auto* a = dynamic_cast<Animator*>(c.get()); a && a->posesOwed && a->IsActiveAndEnabled() && a->controller &&
                                                          a->state >= 0) {
            a->posesOwed = false;
            a->ApplyPose();
        }
    for (Node* child : root.Children()) WriteOwedPoses(*child);
}

size_t Animator::LiveCount() {
    size_t n = 0;
    for (const Entry& e : Animators().items)
        if (e.animator) ++n;
    return n;
}

Animator::~Animator() { Unregister(); }

void Animator::OnEnable() {
    if (!registered) Animators().items.push_back({this, boundsRoot});
    registered = true;
    if (everEnabled) Restart();
    everEnabled = true;
}

void Animator::OnDisable() { Unregister(); }

void Animator::Unregister() {
    if (!registered) return;
    registered = false;
    Registry& r = Animators();
    for (auto it = r.items.begin(); it != r.items.end(); ++it)
        if (it->animator == this) {
            if (r.walking) {
                *it = Entry{};
                r.holes = true;
            } else {
                r.items.erase(it);
            }
            break;
        }
}

// --- parameters -------------------------------------------------------------

void Animator::Fields(FieldVisitor& v) {
    v.Field("controller", controllerAsset);
    v.Field("speed", speed);
}

void Animator::SyncAsset() {
    if (controllerAsset == appliedAsset) return;
    appliedAsset = controllerAsset;
    SetController(controllerAsset ? controllerAsset->controller : nullptr);
}

void Animator::SetController(std::shared_ptr<const AnimatorController> c) {
    if (c && !c->Finalized()) {
        Log::Error(Format("Animator on \"{0}\": controller \"{1}\" was not finalized", GetNode()->Name(), c->name));
        c.reset();
    }
    controller = std::move(c);
    bindings.clear();
    bound = false;
    values.clear();
    if (controller)
        for (const AnimatorParameter& p : controller->parameters) values.push_back(p.defaultValue);
    state = -1;
    fromState = -1;
    ++generation;
    controllerSerial = ++serials;
    transitionsDue = true;
}

const std::vector<std::string>& Animator::ParameterNames() const {
    return controller ? controller->ParameterNames() : kNoNames;
}

bool Animator::HasParameter(std::string_view name) const { return controller && controller->FindParameter(name) >= 0; }

void Animator::WarnOnce(std::string_view key, const std::string& text) const {
    for (const std::string& w : warned)
        if (w == key) return;
    warned.emplace_back(key);
    Log::Error(text);
}

int Animator::ParameterId(std::string_view name) const { return Parameter(name); }

int Animator::Parameter(std::string_view name) const {
    int index = controller ? controller->FindParameter(name) : -1;
    if (index < 0)
        WarnOnce(name, Format("Animator on \"{0}\": no parameter \"{1}\" in controller \"{2}\"",
                              GetNode() ? GetNode()->Name() : std::string(), name,
                              controller ? controller->name : std::string("(none)")));
    return index;
}

void Animator::SetBool(std::string_view name, bool value) { SetBool(Parameter(name), value); }

bool Animator::GetBool(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 && values[size_t(i)] != 0.0f;
}

void Animator::SetTrigger(std::string_view name) { SetBool(name, true); }
void Animator::ResetTrigger(std::string_view name) { SetBool(name, false); }

void Animator::SetFloat(std::string_view name, float value) { SetFloat(Parameter(name), value); }

float Animator::GetFloat(std::string_view name) const {
    int i = Parameter(name);
    return i >= 0 ? values[size_t(i)] : 0.0f;
}

float Animator::ClipLength(std::string_view clipName) const {
    const AnimationClip* clip = controller ? controller->FindClip(clipName) : nullptr;
    return clip ? clip->length : 0.0f;
}

const std::string& Animator::CurrentStateName() const {
    if (!controller) return kNoState;
    int s = state >= 0 ? state : controller->DefaultStateIndex();
    return controller->states[size_t(s)].name;
}

float Animator::NormalizedTime() const {
    if (!controller || state < 0) return 0.0f;
    int clip = controller->states[size_t(state)].clipIndex;
    if (clip < 0) return 0.0f;
    return float(stateTime / double(controller->clips[size_t(clip)].length));
}

// --- playback ---------------------------------------------------------------

void Animator::Bind() {
    bound = true;
    pictureRoot = nullptr;
    bindings.assign(controller->Channels().size(), Binding{});
    Node* self = GetNode();
    for (size_t i = 0; i < bindings.size(); ++i) {
        const AnimatorChannel& ch = controller->Channels()[i];
        Node* n = ch.path.empty() ? self : self->Find(ch.path);
        if (!n) {
            WarnOnce(ch.path, Format("Animator on \"{0}\": controller \"{1}\" animates a missing node \"{2}\"",
                                     self->Name(), controller->name, ch.path));
            continue;
        }
        if (n == self && ch.property == TrackProperty::Active) {
            WarnOnce("", Format("Animator on \"{0}\": controller \"{1}\" may not switch the animator's own node",
                                self->Name(), controller->name));
            continue;
        }
        bindings[i] = {n, n->LocalPosition(), n->LocalRotation(), n->LocalScale()};
    }
}

void Animator::Restart() {
    ++generation;
    if (!controller) return;
    for (size_t i = 0; i < values.size(); ++i) values[i] = controller->parameters[i].defaultValue;
    for (size_t i = 0; i < bindings.size(); ++i) RestorePose(i);
    state = -1;
    fromState = -1;
    transitionsDue = true;
}

void Animator::RestorePose(size_t channel) {
    const Binding& b = bindings[channel];
    Node* n = b.node.Get();
    if (!n) return;
    switch (controller->Channels()[channel].property) {
        case TrackProperty::Position: n->SetLocalPosition(b.restPosition); break;
        case TrackProperty::Rotation: n->SetLocalRotation(b.restRotation); break;
        case TrackProperty::Scale: n->SetLocalScale(b.restScale); break;
        default: break;  // active flags and values hold what they were last given
    }
}

void Animator::EnterState(int index, float blend) {
    if (state >= 0 && blend > 0.0f) {
        fromState = state;
        fromTime = stateTime;
        blendElapsed = 0.0f;
        blendDuration = blend;
        // The fade starts from the pose as it is, also for nodes the old state did not drive.
        for (Binding& b : bindings)
            if (Node* n = b.node.Get()) {
                b.fadePosition = n->LocalPosition();
                b.fadeRotation = n->LocalRotation();
                b.fadeScale = n->LocalScale();
            }
    } else {
        fromState = -1;
        // A cut: what the new state does not drive is back in its bound pose at once.
        int clip = controller->states[size_t(index)].clipIndex;
        for (size_t i = 0; i < bindings.size(); ++i)
            if (!controller->TrackFor(clip, int(i))) RestorePose(i);
    }
    state = index;
    stateTime = 0.0;
    previousNormalized = 0.0;
    justEntered = true;
    transitionsDue = true;
}

bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const TransitionCondition& c : t.conditions) {
        float v = values[size_t(c.parameterIndex)];
        switch (c.mode) {
            case ConditionMode::If: if (v == 0.0f) return false; break;
            case ConditionMode::IfNot: if (v != 0.0f) return false; break;
            case ConditionMode::Greater: if (!(v > c.threshold)) return false; break;
            case ConditionMode::Less: if (!(v < c.threshold)) return false; break;
        }
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t) const {
    double now = NormalizedTime();
    const AnimatorState& s = controller->states[size_t(state)];
    if (s.clipIndex < 0) return true;
    if (!s.loop || t.exitTime >= 1.0f) return now >= double(t.exitTime);
    // A looping state leaves at the exit point of a loop: the last advance must have crossed it.
    return now > previousNormalized &&
           std::floor(now - double(t.exitTime)) > std::floor(previousNormalized - double(t.exitTime));
}

void Animator::Take(const AnimatorTransition& t) {
    for (const TransitionCondition& c : t.conditions)
        if (controller->parameters[size_t(c.parameterIndex)].type == ParameterType::Trigger)
            values[size_t(c.parameterIndex)] = 0.0f;
    EnterState(t.toIndex, t.duration);
}

bool Animator::TryTransitions() {
    for (const AnimatorTransition& t : controller->anyState) {
        if (t.toIndex == state && !t.canTransitionToSelf) continue;
        if (ConditionsHold(t)) {
            Take(t);
            return true;
        }
    }
    if (fromState >= 0) return false;
    for (const AnimatorTransition& t : controller->states[size_t(state)].transitions) {
        if (t.hasExitTime && !ExitTimeReached(t)) continue;
        if (ConditionsHold(t)) {
            Take(t);
            return true;
        }
    }
    return false;
}

void Animator::Advance(float deltaTime) {
    SyncAsset();
    if (!controller || !GetNode()) return;
    float step = deltaTime * std::max(speed, 0.0f);
    if (!(step > 0.0f)) return;
    // Handlers may swap the controller: posing runs them only through
    // switched nodes and handed values, events hold their own reference.
    std::shared_ptr<const AnimatorController> keep;
    if (controller->PosingCallsOut()) keep = controller;
    if (!bound) Bind();
    if (state < 0) EnterState(controller->DefaultStateIndex(), 0.0f);

    // Nothing a condition reads changed since the last try and no exit time
    // is waited for: the same tries would fail again.
    if (transitionsDue || controller->states[size_t(state)].exitTimed) {
        transitionsDue = false;
        TryTransitions();
    }

    const AnimatorState& current = controller->states[size_t(state)];
    double from = stateTime;
    bool includeStart = justEntered;
    justEntered = false;
    previousNormalized = NormalizedTime();
    stateTime += double(step * current.speed);
    if (fromState >= 0) {
        fromTime += double(step * controller->states[size_t(fromState)].speed);
        blendElapsed += step;
    }
    const Node* boundsRoot = BoundsRootAbove();
    const bool onScreen = !boundsRoot || boundsRoot->Seen();
    if (!onScreen) CheckPictureOnly(*boundsRoot);
    uint32_t gen = generation;
    ApplyPose(onScreen);
    // A handler run by the pose restarted or re-targeted us: nothing of this advance is left to do.
    if (gen != generation || !IsActiveAndEnabled()) return;
    if (fromState >= 0 && blendElapsed >= blendDuration) {
        fromState = -1;
        transitionsDue = true;  // the state's own transitions count again
    }
    FireEvents(from, stateTime, includeStart);
}

void Animator::FireEvents(double from, double to, bool includeStart) {
    const AnimatorState& s = controller->states[size_t(state)];
    if (s.clipIndex < 0) return;
    const AnimationClip& clip = controller->clips[size_t(s.clipIndex)];
    if (clip.events.empty()) return;
    double length = double(clip.length);
    if (!s.loop) {
        from = std::min(from, length);
        to = std::min(to, length);
    }
    long firstPass = s.loop ? long(std::floor(from / length)) : 0;
    long lastPass = s.loop ? long(std::floor(to / length)) : 0;
    lastPass = std::min(lastPass, firstPass + kMaxLoopsPerAdvance - 1);

    uint32_t gen = generation;
    int myState = state;
    Node* node = GetNode();
    std::shared_ptr<const AnimatorController> keep;  // taken before the first handler runs: it may swap the controller
    for (long pass = firstPass; pass <= lastPass; ++pass)
        for (size_t e = 0; e < clip.events.size(); ++e) {
            double at = double(pass) * length + double(clip.events[e].time);
            bool after = includeStart ? at >= from : at > from;
            if (!after || at > to) continue;
            // Components may be added by a handler: walk by index, re-reading the size.
            if (!keep) keep = controller;
            const std::string& name = clip.events[e].name;
            for (size_t c = 0; c < node->Components().size(); ++c) {
                Component* target = node->Components()[c].get();
                if (target->IsActiveAndEnabled())
                    CatchFault("OnAnimationEvent", target, [&] { target->OnAnimationEvent(name); });
                // A handler that restarted, re-targeted or switched us off ends this pass.
                if (gen != generation || state != myState || !IsActiveAndEnabled()) return;
            }
        }
}

const Node* Animator::BoundsRootAbove() {
    // The root found last holds while it still is one and nothing joined or
    // left below it (that moves its shape count, as does a root marked
    // between). No root found is looked for again.
    if (const Node* root = boundsRoot.Get(); root && root->IsBoundsRoot() && root->ShapeVersion() == boundsRootShape)
        return root;
    for (Node* n = GetNode(); n; n = n->Parent())
        if (n->IsBoundsRoot()) {
            boundsRoot = n;
            boundsRootShape = n->ShapeVersion();
            return n;
        }
    boundsRoot = nullptr;
    return nullptr;
}

void Animator::CheckPictureOnly(const Node& root) {
    if (pictureRoot == &root && pictureVersion == root.ShapeVersion()) return;
    pictureMask = 0;
    for (size_t i = 0; i < bindings.size(); ++i) {
        Binding& b = bindings[i];
        const Node* n = b.node.Get();
        b.pictureOnly = n && OnlyPicture(*n);
        if (b.pictureOnly && i < 64) pictureMask |= uint64_t(1) << i;
    }
    pictureRoot = &root;
    pictureVersion = root.ShapeVersion();
}

bool Animator::OnlyPicture(const Node& n) const {
    const auto& classes = PictureClasses();
    // A bare leaf is an anchor gameplay may look up; a bare joint only holds parts.
    if (n.Components().empty() && n.Children().empty()) return false;
    for (const auto& c : n.Components()) {
        const Component& component = *c;
        if (std::find(classes.begin(), classes.end(), std::type_index(typeid(component))) == classes.end())
            return false;
    }
    for (const Node* child : n.Children())
        if (!OnlyPicture(*child)) return false;
    return true;
}

void Animator::ApplyPose(bool onScreen) {
    skippedPoses = 0;
    if (onScreen) posesOwed = false;
    const AnimatorState& to = controller->states[size_t(state)];
    const AnimatorState* from = fromState >= 0 ? &controller->states[size_t(fromState)] : nullptr;
    float weight = from && blendDuration > 0.0f ? std::clamp(blendElapsed / blendDuration, 0.0f, 1.0f) : 1.0f;
    const AnimationClip* toClip = to.clipIndex >= 0 ? &controller->clips[size_t(to.clipIndex)] : nullptr;
    const AnimationClip* fromClip = from && from->clipIndex >= 0 ? &controller->clips[size_t(from->clipIndex)] : nullptr;
    float toT = toClip ? float(ClipTime(stateTime, toClip->length, to.loop)) : 0.0f;
    float fromT = fromClip ? float(ClipTime(fromTime, fromClip->length, from->loop)) : 0.0f;

    const auto& channels = controller->Channels();
    const uint32_t gen = generation;
    for (size_t i = 0; i < channels.size(); ++i) {
        const AnimationTrack* a = fromClip ? controller->TrackFor(from->clipIndex, int(i)) : nullptr;
        const AnimationTrack* b = toClip ? controller->TrackFor(to.clipIndex, int(i)) : nullptr;
        // Outside a cross-fade only what the state drives moves. During one, a
        // side without a track stands for the pose at the fade's start (old
        // side) or the bound pose (new side), so undriven nodes settle back.
        bool pose = channels[i].property == TrackProperty::Position || channels[i].property == TrackProperty::Rotation ||
                    channels[i].property == TrackProperty::Scale;
        if (!a && !b && !(from && pose)) continue;
        // Marked only while its node is there: a node destroyed since moves
        // the shape count, and the mark is checked again before this runs.
        if (pose && !onScreen && (i < 64 ? (pictureMask >> i) & 1 : bindings[i].pictureOnly)) {
            ++skippedPoses;
            posesOwed = true;
            continue;
        }
        Node* n = bindings[i].node.Get();
        if (!n) continue;
        const Binding& bind = bindings[i];
        switch (channels[i].property) {
            case TrackProperty::Position: {
                auto sample = [&](const AnimationTrack* t, float time, const glm::vec3& none) {
                    if (!t) return none;
                    glm::vec3 v = t->Sample(time);
                    return t->relative ? bind.restPosition + v : v;
                };
                glm::vec3 next = sample(b, toT, bind.restPosition);
                n->SetLocalPosition(from ? glm::mix(sample(a, fromT, bind.fadePosition), next, weight) : next);
                break;
            }
            case TrackProperty::Rotation: {
                auto sample = [&](const AnimationTrack* t, float time, const glm::quat& none) {
                    if (!t) return none;
                    glm::quat q = QuatFromEuler(t->Sample(time));
                    return t->relative ? bind.restRotation * q : q;
                };
                glm::quat next = sample(b, toT, bind.restRotation);
                n->SetLocalRotation(from ? glm::slerp(sample(a, fromT, bind.fadeRotation), next, weight) : next);
                break;
            }
            case TrackProperty::Scale: {
                auto sample = [&](const AnimationTrack* t, float time, const glm::vec3& none) {
                    if (!t) return none;
                    glm::vec3 v = t->Sample(time);
                    return t->relative ? bind.restScale * v : v;
                };
                glm::vec3 next = sample(b, toT, bind.restScale);
                n->SetLocalScale(from ? glm::mix(sample(a, fromT, bind.fadeScale), next, weight) : next);
                break;
            }
            case TrackProperty::Active: {
                // Steps follow the incoming state at once.
                bool on = (b ? b->Sample(toT) : a->Sample(fromT)).x > 0.5f;
                if (n->ActiveSelf() != on) n->SetActive(on);
                if (gen != generation) return;  // a component switched with it restarted or re-targeted us
                break;
            }
            case TrackProperty::Value: {
                float va = a ? a->Sample(fromT).x : 0.0f, vb = b ? b->Sample(toT).x : 0.0f;
                float v = !a ? vb : (!b ? va : va + (vb - va) * weight);
                for (size_t c = 0; c < n->Components().size(); ++c) {
                    Component* target = n->Components()[c].get();
                    if (target->IsActiveAndEnabled())
                        CatchFault("OnAnimationValue", target,
                                   [&] { target->OnAnimationValue(channels[i].channel, v); });
                    if (gen != generation) return;
                }
                break;
            }
        }
    }
}

}  // namespace engine
