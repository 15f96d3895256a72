#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/animation/AnimatorController.h"
#include "engine/scene/Component.h"
#include "engine/scene/Object.h"

namespace engine {

class Node;
class FieldVisitor;
class AnimatorControllerAsset;

// Plays an AnimatorController on its node. It advances in the animation
// phase of the frame (FramePhase::Animation, driven by AnimationSystem),
// after OnFrame and the routines: each advance first takes at most one
// transition (any-state entries first, then the current state's own in
// authored order; a running cross-fade is interrupted only by any-state
// entries), then moves the clock by frame delta x speed x state speed, fires
// the clip events passed on the way, and poses the driven nodes.
// Positions, rotations and scales that the new state does not animate go back
// to the pose the animator bound them in: at once on a cut, over the
// cross-fade otherwise (legs stop swinging when the run ends). Active flags
// and values hold what they were last given.
//
// Events: each event fires once per pass of the clock over its time, however
// the pass is cut into frames (also a single frame longer than the clip; a
// looping clip fires once per loop passed, at most 256 loops per frame). A
// state that is fading out fires no more events. Handlers run inside the
// advance and may set parameters, disable the animator or destroy nodes.
//
// Off screen (the nearest bounds root above says the last picture did not
// draw it, Node::Seen), positions, rotations and scales of nodes whose whole
// subtree only feeds the picture (components there all of classes counted as
// picture-only, and no bare leaf: that is an anchor gameplay may look up) are
// not written: the clock, transitions,
// events, values, active flags and every other node go on exactly as on
// screen. The picture asks for the owed poses (WriteOwedPoses) before it
// draws the creature again.
//
// Speed 0 pauses everything: clock, cross-fade and transitions (parameters
// still take their values and triggers stay set until a transition uses them).
// A disabled animator does not advance; when enabled again it restarts in the
// default state with default parameter values and the driven nodes back in the
// pose they had when it first bound them.
// Laid out for the crowd's walks: the component and the authored asset fill
// the first cache line; the playback speed, the controller serial and the
// parameter values, which movement reads and writes every frame, share the
// second with the controller.
class alignas(64) Animator : public Component {
public:
    // Authored: the controller asset to play. Taken on creation, and again
    // whenever the field is pointed elsewhere.
    AnimatorControllerAsset* controllerAsset = nullptr;
    float speed = 1.0f;  // playback speed; 0 pauses, negative counts as 0

    void Fields(FieldVisitor& v);

    void SetController(std::shared_ptr<const AnimatorController> controller);
    const AnimatorController* Controller() const { return controller.get(); }

    // Names of all parameters, in declaration order (empty without controller).
    const std::vector<std::string>& ParameterNames() const;
    bool HasParameter(std::string_view name) const;
    void SetBool(std::string_view name, bool value);
    bool GetBool(std::string_view name) const;
    // Sets a trigger; it stays set until a transition that tests it fires.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;

    // The same by parameter id: the parameter's index in the controller
    // played now, looked up by name once (-1, reported once, when there is
    // none), so a caller that sets it every frame compares no names. An id
    // holds until the animator is given another controller, which changes
    // ControllerSerial (KeptParameter below looks the name up again then).
    // An id of -1 or out of range sets nothing and reads false or 0. Setting
    // the value a parameter already has costs one compare.
    int ParameterId(std::string_view name) const;
    uint64_t ControllerSerial() const { return controllerSerial; }
    void SetBool(int id, bool value) { SetValue(id, value ? 1.0f : 0.0f); }
    bool GetBool(int id) const { return GetFloat(id) != 0.0f; }
    void SetTrigger(int id) { SetBool(id, true); }
    void ResetTrigger(int id) { SetBool(id, false); }
    void SetFloat(int id, float value) { SetValue(id, value); }
    float GetFloat(int id) const { return id >= 0 && size_t(id) < values.size() ? values[size_t(id)] : 0.0f; }
    // Asks the memory, a while before a walk over many animators sets their
    // parameters by id: first the animator's own line that holds the speed,
    // the serial and the values' storage pointer, then, once that is at hand,
    // the values.
    void PrefetchParameters() const { __builtin_prefetch(&controllerSerial); }
    void PrefetchValues() const { __builtin_prefetch(values.data()); }

    // Length in seconds of the controller's clip of that name; 0 if there is none.
    float ClipLength(std::string_view clipName) const;

    const std::string& CurrentStateName() const;
    bool IsInState(std::string_view stateName) const { return CurrentStateName() == stateName; }
    // Clock of the current state in clip lengths, not wrapped (1.5: half way through the second loop).
    float NormalizedTime() const;
    bool InTransition() const { return fromState >= 0; }

    // One advance by `deltaTime` game seconds (the animation phase calls this).
    void Advance(float deltaTime);

    ~Animator() override;
    void OnCreate() override { SyncAsset(); }
    void OnEnable() override;
    void OnDisable() override;

    // Advances every enabled animator on an active node (AnimationSystem).
    static void AdvanceAll(float deltaTime);
    // Components of this class only feed the picture: a node carrying
    // nothing else may go unposed off screen (the renderer counts its own).
    static void CountAsPicture(std::type_index componentClass);
    // Writes the poses that animators under `root` (included) left out off
    // screen, as of their current clocks.
    static void WriteOwedPoses(Node& root);
    // Channels the last advance left unposed (off screen).
    size_t SkippedPoses() const { return skippedPoses; }
    static size_t LiveCount();

private:
    struct Binding {
        Ref<Node> node;
        glm::vec3 restPosition{0.0f};
        glm::quat restRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 restScale{1.0f};
        glm::vec3 fadePosition{0.0f};  // pose when the running cross-fade began
        glm::quat fadeRotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 fadeScale{1.0f};
        bool pictureOnly = false;  // its subtree only draws (see CheckPictureOnly)
    };

    void SyncAsset();
    int Parameter(std::string_view name) const;
    void SetValue(int id, float value) {
        if (id < 0 || size_t(id) >= values.size() || values[size_t(id)] == value) return;
        values[size_t(id)] = value;
        transitionsDue = true;
    }
    void Unregister();
    void Bind();
    void Restart();
    void EnterState(int index, float blendDuration);
    void RestorePose(size_t channel);
    bool TryTransitions();
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t) const;
    void Take(const AnimatorTransition& t);
    void FireEvents(double from, double to, bool includeStart);
    // Poses the driven nodes; off screen only the ones gameplay may read.
    void ApplyPose(bool onScreen = true);
    // The nearest bounds root at or above the animator's node, or nullptr.
    const Node* BoundsRootAbove();
    // Which driven nodes only feed the picture, checked again whenever the
    // bounds root's subtree changed since the last check.
    void CheckPictureOnly(const Node& root);
    bool OnlyPicture(const Node& n) const;
    void WarnOnce(std::string_view key, const std::string& text) const;

    uint64_t controllerSerial = ++serials;  // new with every controller given
    static inline uint64_t serials = 0;
    std::vector<float> values;
    std::shared_ptr<const AnimatorController> controller;
    const AnimatorControllerAsset* appliedAsset = nullptr;
    std::vector<Binding> bindings;
    mutable std::vector<std::string> warned;
    int state = -1;
    double stateTime = 0.0;         // seconds in the current state, unwrapped
    double previousNormalized = 0;  // normalized time before the last advance
    int fromState = -1;             // state fading out, or -1
    double fromTime = 0.0;
    float blendElapsed = 0.0f;
    float blendDuration = 0.0f;
    bool justEntered = false;  // the next advance includes time 0 for events
    // Transitions are tried only when something their conditions read may
    // have changed: a parameter's value, the state, the end of a cross-fade.
    // A state with exit-timed transitions tries them on every advance.
    bool transitionsDue = true;
    bool registered = false;  // in the list AdvanceAll walks
    Ref<Node> boundsRoot;     // the last bounds root found above, and its shape count then
    uint32_t boundsRootShape = 0;
    bool bound = false;
    bool everEnabled = false;
    const Node* pictureRoot = nullptr;  // the bounds root pictureOnly was checked under
    uint32_t pictureVersion = 0;        // and its shape count then
    uint64_t pictureMask = 0;           // pictureOnly of the first 64 bindings, read without the list
    bool posesOwed = false;  // the last advances left picture-only nodes unposed
    size_t skippedPoses = 0;
    uint32_t generation = 0;  // bumped by Restart/SetController: handlers may change everything
};

// A parameter id a caller keeps for one animator: looked up by name the
// first time and again only when the animator plays another controller.
// `name` must outlive it (a literal).
struct KeptParameter {
    std::string_view name;
    uint64_t serial = 0;
    int id = -1;

    int In(const Animator& a) {
        if (serial != a.ControllerSerial()) {
            id = a.ParameterId(name);
            serial = a.ControllerSerial();
        }
        return id;
    }
};

}  // namespace engine
