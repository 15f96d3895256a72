#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

#include "engine/core/Event.h"

namespace engine {

// Keys the game reads: debug shortcuts, confirm and pause, and a keyboard
// stand-in for the joystick.
enum class Key : uint8_t { F1, Space, Escape, Enter, W, A, S, D, Up, Down, Left, Right, P, Tab, Count };

// Buttons of a gamepad, by position (A is the bottom face button).
enum class PadButton : uint8_t { A, B, X, Y, Start, Back, Up, Down, Left, Right, Count };

// "F1", "Space", "W", "Up", ... as written in input scripts (case-insensitive).
std::optional<Key> KeyFromName(std::string_view name);
const char* KeyName(Key key);
// "A", "B", "Start", "Up", ... as written in input scripts (case-insensitive).
std::optional<PadButton> PadButtonFromName(std::string_view name);
const char* PadButtonName(PadButton button);

// The left stick's dead zone: a stick nearer its centre than this reads zero,
// and the rest of its travel is stretched so that the edge still reads 1.
glm::vec2 ApplyDeadZone(glm::vec2 raw, float deadZone);

// One change a backend makes to the input state: what a recording keeps and
// a replay applies again, frame for frame.
struct InputChange {
    enum class Kind : uint8_t {
        PressPointer, MovePointer, ReleasePointer, CancelPointer, PressKey, ReleaseKey, HoldAxes, ReleaseAxes,
        PressPad, ReleasePad, MovePadStick, Count
    };
    Kind kind = Kind::MovePointer;
    glm::vec2 value{0.0f};  // pointer position, axes or the raw stick
    Key key = Key::Space;
    PadButton pad = PadButton::A;
};

// "pressPointer", "holdAxes", ... as written in recordings.
const char* InputChangeName(InputChange::Kind kind);
std::optional<InputChange::Kind> InputChangeFromName(std::string_view name);

// Hears every change to the input state (a recording).
class InputListener {
public:
    virtual ~InputListener() = default;
    virtual void OnInputChange(const InputChange& change) = 0;
};

// What the player is doing this frame. One pointer: the mouse or the first
// finger in live runs, the scripted pointer in scripted runs. The state is
// advanced once per frame in FramePhase::Input by the backend (see
// InputModule), so everything later in the frame reads the same values.
//
// "Down" and "Up" are edges of this frame; both can be true in one frame
// (a press and release between two polls), in which case Held is false.
class Input {
public:
    static bool PointerDown() { return pointerDown; }
    static bool PointerHeld() { return pointerHeld; }
    static bool PointerUp() { return pointerUp; }
    // Pixels, origin bottom left; the last known position (kept after release).
    static glm::vec2 PointerPosition() { return pointerPosition; }
    // Where the latest press started.
    static glm::vec2 PointerDownPosition() { return pointerDownPosition; }

    static bool KeyDown(Key key) { return (keysDown >> int(key)) & 1u; }
    static bool KeyHeld(Key key) { return (keysHeld >> int(key)) & 1u; }
    static bool KeyUp(Key key) { return (keysUp >> int(key)) & 1u; }

    // Gamepads: buttons of every connected pad merge, as keys do.
    static bool PadDown(PadButton b) { return (padDown >> int(b)) & 1u; }
    static bool PadHeld(PadButton b) { return (padHeld >> int(b)) & 1u; }
    static bool PadUp(PadButton b) { return (padUp >> int(b)) & 1u; }
    // The left stick after the dead zone, y up; zero when no pad is in use.
    static glm::vec2 PadStick() { return padStick; }
    static int PadsConnected() { return padsConnected; }
    static constexpr float kStickDeadZone = 0.2f;

    // What the screens read: confirm (Enter, Space, pad A), back (pad B),
    // pause (Escape, P, pad Start) and focus moves (arrows, W/S, Tab, d-pad).
    static bool ConfirmDown() {
        return KeyDown(Key::Enter) || KeyDown(Key::Space) || PadDown(PadButton::A);
    }
    static bool BackDown() { return PadDown(PadButton::B); }
    static bool PauseDown() { return KeyDown(Key::Escape) || KeyDown(Key::P) || PadDown(PadButton::Start); }
    // -1 focus the previous control, +1 the next, 0 no move this frame.
    static int FocusStep();

    // Joystick axes held by an input script ("axes" events); the floating
    // joystick reports them while nobody touches it.
    static bool AxesHeld() { return axesHeld; }
    static glm::vec2 HeldAxes() { return axesHeld ? heldAxes : glm::vec2(0.0f); }

    // The drawable area changed to (width, height) pixels. Raised by the live
    // backend during FramePhase::Input; the renderer resizes Screen from it.
    static Event<int, int>& OnWindowResized();
    // The window lost the keyboard focus (the player switched away). Raised by
    // the live backend, or a script's "focusLost", during FramePhase::Input.
    static Event<>& OnFocusLost();

    // Backends only, during FramePhase::Input.
    static void BeginFrame();  // clears the edges of the previous frame
    static void PressPointer(glm::vec2 position);
    static void MovePointer(glm::vec2 position);
    static void ReleasePointer();
    // The pointer lets go without an up edge (the window lost focus): a
    // press under way ends with no click and no tap.
    static void CancelPointer();
    static void PressKey(Key key);
    static void ReleaseKey(Key key);
    static void PressPad(PadButton b);
    static void ReleasePad(PadButton b);
    // The raw left stick in [-1, 1], y up; the dead zone applies here.
    static void MovePadStick(glm::vec2 raw);
    static void SetPadsConnected(int count) { padsConnected = count; }
    // The last pad went away: its buttons come up, its stick centres.
    static void ReleaseAllPads();
    static void HoldAxes(glm::vec2 axes);
    static void ReleaseAxes();
    // Everything released and cleared, as at the start of a run.
    static void Reset();
    // The change made again, through the calls above.
    static void Apply(const InputChange& change);
    // Every later change is told to `listener` (null: nobody), which must
    // outlive its turn.
    static void SetListener(InputListener* listener) { Input::listener = listener; }

private:
    static void Tell(InputChange::Kind kind, glm::vec2 value = glm::vec2(0.0f), Key key = Key::Space,
                     PadButton pad = PadButton::A) {
        if (listener) listener->OnInputChange(InputChange{kind, value, key, pad});
    }

    static inline InputListener* listener = nullptr;
    static inline bool pointerDown = false, pointerHeld = false, pointerUp = false;
    static inline glm::vec2 pointerPosition{0.0f}, pointerDownPosition{0.0f};
    static inline uint32_t keysDown = 0, keysHeld = 0, keysUp = 0;
    static inline uint32_t padDown = 0, padHeld = 0, padUp = 0;
    static inline glm::vec2 padStick{0.0f};
    static inline int padsConnected = 0;
    static inline bool axesHeld = false;
    static inline glm::vec2 heldAxes{0.0f};
};

}  // namespace engine
