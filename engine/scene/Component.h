#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/core/Fault.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;
class Scene;
class Collider;

// Per-frame hooks a component class may override. Only components whose class
// overrides a hook are put on that hook's list, so a frame walks plain arrays.
enum HookBits : uint32_t {
    HookFrame = 1u << 0,
    HookLateFrame = 1u << 1,
    HookPhysicsStep = 1u << 2,
    HookContacts = 1u << 3,  // any of the three below
    HookContactEnter = 1u << 4,
    HookContactStay = 1u << 5,
    HookContactExit = 1u << 6,
};
enum class HookList { Frame = 0, LateFrame = 1, PhysicsStep = 2, Count = 3 };

// A piece of behaviour or data on a node.
//
// Lifecycle, in order:
//   OnCreate   once, when the component is alive on a node that is active in
//              the hierarchy: at scene build, at instantiation (after all
//              authored fields are set), when added at run time, or when its
//              node is first activated. All creation callbacks of the initial
//              scene run before any start step.
//   OnEnable   after OnCreate, and whenever the component becomes enabled on
//              an active node (its own flag or its node's activation).
//   OnStart    once, before the component's first frame, in the start phase;
//              start steps run in ascending execution order. A component
//              created during a frame starts before its own first frame.
//   OnPhysicsStep / OnFrame / OnLateFrame
//              every physics step / frame / after all frames, while enabled on
//              an active node and started, in ascending execution order.
//   OnContactEnter / Stay / Exit
//              trigger contacts of colliders on this node, after each physics
//              world step.
//   OnAnimationEvent / OnAnimationValue
//              from an Animator on this node, in the animation phase: a clip
//              event by name (e.g. "AttackComplete"), or a named float track.
//   OnDisable  when the component stops being enabled on an active node
//              (disable, node deactivation, or destruction).
//   OnDestroy  at the end of the frame in which destruction was requested,
//              if OnCreate had run.
// A hook never calls its base version (the base versions are empty). A hook
// that throws ends its own call chain only: the engine logs the class, node
// path and message (CatchFault) and goes on with the next component.
class Component : public Object {
public:
    ~Component() override = default;

    Node* GetNode() const { return node; }
    Scene& GetScene() const;

    bool Enabled() const { return enabled; }
    void SetEnabled(bool on);
    // Enabled and on a node that is active in the hierarchy: a flag the scene
    // keeps whenever either changes, so the check does not visit the node.
    bool IsActiveAndEnabled() const { return activeAndEnabled; }
    bool IsDestroying() const { return destroying; }
    bool Started() const { return started; }

    // Per-class execution order (default 0); lower runs first.
    virtual int ExecutionOrder() const { return 0; }

    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    virtual void OnFrame() {}
    virtual void OnLateFrame() {}
    virtual void OnPhysicsStep() {}
    virtual void OnContactEnter(Collider&) {}
    virtual void OnContactStay(Collider&) {}
    virtual void OnContactExit(Collider&) {}
    virtual void OnAnimationEvent(std::string_view) {}
    virtual void OnAnimationValue(std::string_view, float) {}
    virtual void OnDestroy() {}

    // Convenience lookups on the owning node.
    template <class T>
    T* GetComponent() const;

    uint32_t Hooks() const { return hooks; }
    // Counts deactivations of this component; timed work started before the
    // last one must not resume.
    uint32_t ActivationEpoch() const { return activationEpoch; }

private:
    friend class Node;
    friend class Scene;
    Node* node = nullptr;
    uint32_t hooks = 0;
    uint32_t activationEpoch = 0;
    int order = 0;
    int listIndex[int(HookList::Count)] = {-1, -1, -1};
    bool enabled = true;
    bool activeAndEnabled = false;
    bool created = false;
    bool started = false;
    bool startPending = false;
    bool live = false;  // OnEnable has run and OnDisable not yet
    bool destroying = false;
};

// Names a component in a fault report: its class and its node's path.
FaultSource FaultSourceOf(const Component* component);

// The dispatch boundary of a component hook (CatchFault, naming the component).
template <class Call>
bool CatchFault(std::string_view boundary, const Component* component, Call&& call) {
    return CatchFault(boundary, [component] { return FaultSourceOf(component); }, std::forward<Call>(call));
}

// Which hooks a class overrides, decided at compile time from the static type.
template <class T>
constexpr uint32_t HooksOf() {
    uint32_t m = 0;
    if constexpr (!std::is_same_v<decltype(&T::OnFrame), void (Component::*)()>) m |= HookFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnLateFrame), void (Component::*)()>) m |= HookLateFrame;
    if constexpr (!std::is_same_v<decltype(&T::OnPhysicsStep), void (Component::*)()>) m |= HookPhysicsStep;
    if constexpr (!std::is_same_v<decltype(&T::OnContactEnter), void (Component::*)(Collider&)>)
        m |= HookContacts | HookContactEnter;
    if constexpr (!std::is_same_v<decltype(&T::OnContactStay), void (Component::*)(Collider&)>)
        m |= HookContacts | HookContactStay;
    if constexpr (!std::is_same_v<decltype(&T::OnContactExit), void (Component::*)(Collider&)>)
        m |= HookContacts | HookContactExit;
    return m;
}

}  // namespace engine
