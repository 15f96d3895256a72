/*
 * Plays a parsed script into Input, one Poll per frame. Poll advances the clock, moves or ends a
 * running drag, ends axes and stick holds whose time is up, then applies each event now due. The
 * index of the next event only grows, so a script plays once, and a negative end time means that
 * nothing is held.
 */
#include "engine/input/ScriptedInput.h"

#include <algorithm>

#include "engine/core/Time.h"

namespace engine {
namespace {
// Frame steps are floats; a time written as 0.3 must be reached by three steps of 0.1.
constexpr double kClockSlack = 1e-6;
}  // namespace

ScriptedInput::ScriptedInput(InputScript s) : script(std::move(s)) {}

// A drag or hold can outlast the last event: a drag at 1.5 lasting 0.5 keeps the script unfinished
// until the clock reaches 2.
bool ScriptedInput::Finished() const {
    return next >= script.events.size() && !dragging && axesUntil < 0.0 && stickUntil < 0.0;
}

void ScriptedInput::Poll() {
    clock += Time::UnscaledDeltaTime();
    const double now = clock + kClockSlack;

    // Runs before new events are applied, so a drag that ends in the frame of another pointer
    // event still reaches its end point and releases.
    if (dragging) {
        if (now >= drag.time + drag.duration) {
            Input::MovePointer(drag.to);
            Input::ReleasePointer();
            dragging = false;
        } else {
            // From x 540 to 700 over 0.5 seconds from 1.5, a clock of 1.75 gives t = 0.5 and x =
            // 620.
            double t = std::clamp((clock - drag.time) / drag.duration, 0.0, 1.0);
            Input::MovePointer(drag.position + (drag.to - drag.position) * float(t));
        }
    }
    if (axesUntil >= 0.0 && now >= axesUntil) {
        Input::ReleaseAxes();
        axesUntil = -1.0;
    }
    if (stickUntil >= 0.0 && now >= stickUntil) {
        Input::MovePadStick(glm::vec2(0.0f));
        stickUntil = -1.0;
    }
    while (next < script.events.size() && script.events[next].time <= now) Apply(script.events[next++]);
}

void ScriptedInput::Apply(const InputScriptEvent& e) {
    using Type = InputScriptEvent::Type;
    // Any other pointer event takes the pointer away from a drag in progress.
    if (e.type == Type::PointerDown || e.type == Type::PointerMove || e.type == Type::PointerUp ||
        e.type == Type::Tap || e.type == Type::Drag)
        dragging = false;
    switch (e.type) {
    case Type::PointerDown:
        Input::PressPointer(e.position);
        break;
    case Type::PointerMove:
        Input::MovePointer(e.position);
        break;
    case Type::PointerUp:
        if (e.hasPosition) Input::MovePointer(e.position);
        Input::ReleasePointer();
        break;
    case Type::Tap:
        // Lets go of a press left over from an earlier pointerDown or an interrupted drag before
        // the new one starts.
        Input::ReleasePointer();
        Input::PressPointer(e.position);
        Input::ReleasePointer();
        break;
    case Type::Drag:
        Input::ReleasePointer();
        Input::PressPointer(e.position);
        drag = e;
        dragging = true;
        break;
    case Type::KeyDown:
        Input::PressKey(e.key);
        break;
    case Type::KeyUp:
        Input::ReleaseKey(e.key);
        break;
    case Type::Axes:
        Input::HoldAxes(e.position);
        // Counts from the time in the script, not from the frame that applied it, so a late frame
        // does not lengthen the hold.
        axesUntil = e.time + e.duration;
        break;
    case Type::PadDown:
        Input::PressPad(e.button);
        break;
    case Type::PadUp:
        Input::ReleasePad(e.button);
        break;
    case Type::Stick:
        Input::MovePadStick(e.position);
        stickUntil = e.time + e.duration;
        break;
    case Type::PadConnect:
        Input::SetPadsConnected(++pads);
        break;
    case Type::PadDisconnect:
        // A disconnect without a matching connect leaves the count at zero.
        if (pads > 0) --pads;
        Input::SetPadsConnected(pads);
        if (pads == 0) {
            Input::ReleaseAllPads();
            // Otherwise the old hold would run out later and centre the stick of a pad connected
            // since.
            stickUntil = -1.0;
        }
        break;
    case Type::FocusLost:
        Input::OnFocusLost().Raise();
        break;
    }
}

}  // namespace engine
