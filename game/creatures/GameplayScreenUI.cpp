/*
 * Fills in the screen's joystick link at start by searching the nodes below it, unless the
 * authored fields already set one.
 */
#include "game/creatures/GameplayScreenUI.h"

#include "engine/scene/Node.h"
#include "game/creatures/FloatingJoystickEvolution.h"

namespace Ostrel {

void GameplayScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("joystickInput", joystickInput);
}

void GameplayScreenUI::OnStart() {
    if (!joystickInput) joystickInput = GetNode()->GetComponentInChildren<FloatingJoystickEvolution>(true);
}

}  // namespace Ostrel
