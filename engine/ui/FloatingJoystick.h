#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiRect.h"

namespace engine {

class FieldVisitor;

// An on-screen stick that appears where the pointer goes down inside the
// joystick's rect (its touch area). The stick is the child "Background"
// (hidden until touched) with the knob "Background/Handle" in it. Dragging
// pushes the knob: the axes are the pointer's offset from where it went
// down divided by handleRange, so each lies in [-1, 1]; an offset beyond the
// range reads as full deflection in that direction, and one shorter than
// deadZone (a share of the range) reads as zero. On release the knob
// recentres, the stick hides and the axes read zero; switching the joystick
// off while held does the same.
// While nobody touches it, the joystick reports the axes held by an input
// script, else the gamepad's left stick, else (with keyboardStandIn) W A S D /
// the arrow keys.
// A game joystick that overrides OnStart, OnPointerDown or OnPointerUp calls
// the FloatingJoystick version to keep this behaviour.
class FloatingJoystick : public UiElement, public PointerHandler {
public:
    PointerHandler* AsPointerHandler() override { return this; }
    Ref<UiRect> background;
    Ref<UiRect> handle;
    float deadZone = 0.1f;
    float handleRange = 0.0f;  // canvas units; 0: half the background's width
    bool keyboardStandIn = true;

    void Fields(FieldVisitor& v);

    float Horizontal() const { return Direction().x; }
    float Vertical() const { return Direction().y; }
    glm::vec2 Direction() const;
    bool IsHeld() const { return held; }
    // The range in canvas units after defaults.
    float Range() const;

    void OnCreate() override;
    void OnStart() override;
    void OnDisable() override;

    bool HandlesPress() const override { return true; }
    bool HandlesDrag() const override { return true; }
    bool DragsImmediately() const override { return true; }
    void OnPointerDown(const PointerEvent& e) override;
    void OnPointerUp(const PointerEvent& e) override;
    void OnDrag(const PointerEvent& e) override;

private:
    void FindStick();
    void Release();
    bool held = false;
    glm::vec2 centre{0.0f};  // pixels
    glm::vec2 input{0.0f};
};

}  // namespace engine
