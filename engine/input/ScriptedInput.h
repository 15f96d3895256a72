#pragma once
#include "engine/input/InputBackend.h"
#include "engine/input/InputScript.h"

namespace engine {

// Plays an input script into Input, one poll per frame. The script clock is
// the sum of the unscaled frame steps seen by Poll.
class ScriptedInput : public InputBackend {
public:
    explicit ScriptedInput(InputScript script);
    void Poll() override;

    double Clock() const { return clock; }
    bool Finished() const;

private:
    void Apply(const InputScriptEvent& e);

    InputScript script;
    size_t next = 0;
    double clock = 0.0;
    // The drag in progress, if any.
    bool dragging = false;
    InputScriptEvent drag;
    // The end of the axes hold in progress (negative: none).
    double axesUntil = -1.0;
    // The end of the stick hold in progress (negative: none).
    double stickUntil = -1.0;
    int pads = 0;  // gamepads the script has plugged in
};

}  // namespace engine
