#pragma once
#include <glm/glm.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/Input.h"

namespace engine {

// A recorded or hand-written session of input, played by `--input FILE` and
// by tests. The file is JSON (comments allowed):
//
//   { "events": [
//       { "time": 0.5, "type": "pointerDown", "x": 540, "y": 300 },
//       { "time": 0.6, "type": "pointerMove", "x": 600, "y": 340 },
//       { "time": 0.8, "type": "pointerUp" },
//       { "time": 1.0, "type": "tap", "x": 540, "y": 960 },
//       { "time": 1.5, "type": "drag", "from": [540, 300], "to": [700, 300], "duration": 0.5 },
//       { "time": 2.5, "type": "keyDown", "key": "F1" },
//       { "time": 2.6, "type": "keyUp", "key": "F1" },
//       { "time": 3.0, "type": "axes", "x": 0.0, "y": 1.0, "duration": 2.0 },
//       { "time": 4.0, "type": "padConnect" },
//       { "time": 4.1, "type": "padDown", "button": "Start" },
//       { "time": 4.2, "type": "padUp", "button": "Start" },
//       { "time": 4.5, "type": "stick", "x": 0.7, "y": 0.0, "duration": 1.0 },
//       { "time": 6.0, "type": "padDisconnect" },
//       { "time": 7.0, "type": "focusLost" }
//   ] }
//
// time      seconds since playback started, counted in unscaled frame steps
//           (so a headless run replays frame for frame). An event is applied
//           in the first frame whose clock has reached its time; events of one
//           frame apply in file order.
// x, y      screen pixels, origin bottom left. pointerUp may give a position.
// tap       press and release in the same frame (a click).
// drag      press at `from`, move in a straight line every frame, release at
//           `to` in the first frame at or after time + duration.
// key       F1, Space, Escape, Enter, W, A, S, D, Up, Down, Left, Right, P, Tab.
// button    a gamepad button: A, B, X, Y, Start, Back, Up, Down, Left, Right.
// stick     the gamepad's left stick, raw values in [-1, 1] (the dead zone
//           applies), held for `duration` seconds, then back at the centre.
// padConnect / padDisconnect  a gamepad is plugged in or pulled out; pulling
//           the last one out releases its buttons and centres its stick.
// focusLost the window loses the keyboard focus (Input::OnFocusLost).
// axes      joystick axes in [-1, 1] held for `duration` seconds, as if the
//           on-screen joystick were pushed; a later axes event replaces it.
// Unknown types and fields are errors, so a typo never passes silently.
struct InputScriptEvent {
    enum class Type {
        PointerDown, PointerMove, PointerUp, Tap, Drag, KeyDown, KeyUp, Axes,
        PadDown, PadUp, Stick, PadConnect, PadDisconnect, FocusLost
    };
    double time = 0.0;
    Type type = Type::PointerDown;
    glm::vec2 position{0.0f};  // pointer events, tap, drag start; axes values
    glm::vec2 to{0.0f};        // drag end
    bool hasPosition = false;  // pointerUp only
    double duration = 0.0;     // drag, axes
    Key key = Key::Space;
    PadButton button = PadButton::A;
};

struct InputScript {
    std::string source;  // file name, for messages
    std::vector<InputScriptEvent> events;  // sorted by time, file order kept among equals

    // Parses script text. On failure returns nothing and sets `error` to a
    // message naming the source and the place, "<source>:<line>:<column>: ...",
    // followed by the field for a bad event: "... events[3].x: missing" (a
    // missing field is placed at its event). Numbers must fit the values they
    // fill (coordinates and axes a float), so no script can overflow them.
    static std::optional<InputScript> Parse(std::string_view text, const std::string& source, std::string& error);
    static std::optional<InputScript> Load(const std::string& path, std::string& error);
};

}  // namespace engine
