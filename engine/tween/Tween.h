#pragma once
#include <functional>
#include <glm/glm.hpp>
#include <type_traits>

#include "engine/scene/Component.h"
#include "engine/tween/TweenHandle.h"
#include "engine/tween/TweenManager.h"

namespace engine {

// Factory of tweens on the current TweenManager. A tween starts in the next
// tween pass (FramePhase::Tweens) after its delay, taking its start values
// then, and moves to its end values over `duration` seconds of game time:
//
//   Tween::MoveLocal(node, to, 0.3f).SetEase(Ease::OutBack).SetDelay(0.2f).OnComplete(fn);
//
// A tween made before the tween phase of a frame (in OnFrame, a routine, an
// animation event) first advances in that phase by the whole frame delta;
// one made after it (OnLateFrame, a tween callback) starts in the next frame.
//
// Node tweens target the node (see TweenOptions::SetTarget). Getter/setter
// tweens have no target unless given one; give them the component whose data
// they touch, so they cannot outlive it.
class Tween {
public:
    static TweenHandle Move(Node* node, glm::vec3 worldPosition, float duration);
    static TweenHandle MoveLocal(Node* node, glm::vec3 localPosition, float duration);
    // Local y only; x and z stay free for other code.
    static TweenHandle MoveLocalY(Node* node, float localY, float duration);
    // To local Euler angles (degrees), by the shortest route: (360, 360, 0) is no turn at all.
    static TweenHandle RotateLocal(Node* node, glm::vec3 eulerDegrees, float duration);
    static TweenHandle ScaleLocal(Node* node, glm::vec3 scale, float duration);
    static TweenHandle ScaleLocal(Node* node, float uniformScale, float duration) {
        return ScaleLocal(node, glm::vec3(uniformScale), duration);
    }
    // Turns the node's forward toward a world point; with verticalOnly it
    // turns about the vertical axis alone, keeping its tilt.
    static TweenHandle LookAt(Node* node, glm::vec3 worldPoint, float duration, bool verticalOnly = false);
    // Travels to a local end point in `jumps` equal hops of `height` above the straight path.
    static TweenHandle JumpLocal(Node* node, glm::vec3 localEnd, float height, int jumps, float duration);
    // Swings the local scale by `punch` and back, `vibrato` times over the
    // duration with fading amplitude; elasticity 0 only swings outwards, 1
    // swings back as far (values outside 0..1 are clamped). The scale ends
    // exactly where it started. The ease warps the punch's clock; a back ease
    // reaches the end of that clock early, so the punch settles sooner.
    static TweenHandle PunchScale(Node* node, glm::vec3 punch, float duration, int vibrato = 10,
                                  float elasticity = 1.0f);

    static TweenHandle Float(std::function<float()> get, std::function<void(float)> set, float to, float duration);
    // Rounds to the nearest integer on the way.
    static TweenHandle Int(std::function<int()> get, std::function<void(int)> set, int to, float duration);
    static TweenHandle Vec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 to,
                            float duration);
    static TweenHandle Color(std::function<glm::vec4()> get, std::function<void(glm::vec4)> set, glm::vec4 to,
                             float duration);
    // A punch (as PunchScale) of a 2-D value: anchored positions of UI rects.
    static TweenHandle PunchVec2(std::function<glm::vec2()> get, std::function<void(glm::vec2)> set, glm::vec2 punch,
                                 float duration, int vibrato = 10, float elasticity = 1.0f);

    // Anchored position of a UI rect: any component with AnchoredPosition()
    // and SetAnchoredPosition(glm::vec2). The tween targets the rect's node
    // and stops when the rect goes.
    template <class Rect>
    static TweenHandle AnchorPos(Rect* rect, glm::vec2 to, float duration) {
        static_assert(std::is_base_of_v<Component, Rect>, "anchored-position tweens take a UI rect component");
        return Vec2([rect] { return glm::vec2(rect->AnchoredPosition()); },
                    [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, to, duration)
            .SetTarget(static_cast<Component*>(rect));
    }
    template <class Rect>
    static TweenHandle PunchAnchorPos(Rect* rect, glm::vec2 punch, float duration, int vibrato = 10,
                                      float elasticity = 1.0f) {
        static_assert(std::is_base_of_v<Component, Rect>, "anchored-position tweens take a UI rect component");
        return PunchVec2([rect] { return glm::vec2(rect->AnchoredPosition()); },
                         [rect](glm::vec2 p) { rect->SetAnchoredPosition(p); }, punch, duration, vibrato, elasticity)
            .SetTarget(static_cast<Component*>(rect));
    }

    static TweenSequence Sequence();

    // Every tween on the node (see TweenManager::Kill / Rewind).
    static int Kill(const Node* node);
    static int Rewind(const Node* node);
    static int CountOn(const Node* node);
};

}  // namespace engine
