/*
 * Shows the stick with its hint at start, then removes the hint on touch and hides the background
 * on release. Nothing here turns the hint on again.
 */
#include "game/creatures/FloatingJoystickEvolution.h"

#include "engine/scene/Node.h"

namespace Ostrel {

void FloatingJoystickEvolution::OnStart() {
    engine::FloatingJoystick::OnStart();
    animator = GetComponent<engine::Animator>();
    tutorialFingerObject = GetNode()->Find("Background/Handle/Tutorial Finger");
    // Comes after the base OnStart, so the background ends up active whatever the base did with
    // it.
    ShowBackground(true);
}

void FloatingJoystickEvolution::OnPointerDown(const engine::PointerEvent& e) {
    // Stopped before the base handles the touch, so the hint animation no longer drives the
    // handle.
    if (engine::Animator* a = animator.Get()) a->SetEnabled(false);
    if (engine::Node* finger = tutorialFingerObject.Get()) finger->SetActive(false);
    // The base moves the stick to the touch point and shows it.
    engine::FloatingJoystick::OnPointerDown(e);
}

void FloatingJoystickEvolution::OnPointerUp(const engine::PointerEvent& e) {
    ShowBackground(false);
    engine::FloatingJoystick::OnPointerUp(e);
}

void FloatingJoystickEvolution::ShowBackground(bool on) {
    if (engine::Node* bg = GetNode()->Find("Background")) bg->SetActive(on);
}

}  // namespace Ostrel
