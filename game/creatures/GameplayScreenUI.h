#pragma once
#include "engine/assets/Reflection.h"
#include "engine/scene/Object.h"
#include "game/framework/UIScreen.h"

namespace Ostrel {

class FloatingJoystickEvolution;

// The screen of play: holds the joystick.
class GameplayScreenUI : public UIScreen {
public:
    engine::Ref<FloatingJoystickEvolution> joystickInput;

    void Fields(engine::FieldVisitor& v);
    // Finds the joystick under the screen when not authored; the screen's
    // root starts hidden, so hidden nodes are searched too.
    void OnStart() override;
};

}  // namespace Ostrel
