#pragma once
#include "engine/animation/Animator.h"
#include "engine/scene/Object.h"
#include "engine/ui/FloatingJoystick.h"

namespace Ostrel {

// The game's joystick: a floating joystick that shows a tutorial hint (a
// finger animating the handle) from scene load until the first touch.
class FloatingJoystickEvolution : public engine::FloatingJoystick {
public:
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> tutorialFingerObject;

    void OnStart() override;
    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerUp(const engine::PointerEvent& e) override;

private:
    void ShowBackground(bool on);
};

}  // namespace Ostrel
