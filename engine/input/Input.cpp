/*
 * Keeps one input state for the whole program in static fields. A press, move, release or axis
 * change is first told to the listener and then applied, and Apply sends a recorded change through
 * the same methods. Edge flags last until BeginFrame clears them, while held flags, positions and
 * axes carry over, so BeginFrame has to run before a frame's changes. The name tables turn enum
 * values into text and back.
 */
#include "engine/input/Input.h"

#include <algorithm>
#include <cctype>

namespace engine {
namespace {
// Indexed by Key, so the order must match the enum, with a name for each value.
constexpr const char* kKeyNames[int(Key::Count)] = {"F1", "Space", "Escape", "Enter", "W", "A",
                                                    "S",  "D",     "Up",     "Down",  "Left", "Right",
                                                    "P",  "Tab"};
constexpr const char* kPadNames[int(PadButton::Count)] = {"A",    "B",  "X",    "Y",    "Start",
                                                          "Back", "Up", "Down", "Left", "Right"};

// Pressing a bit that is already held makes no new down edge, so key repeats are harmless.
void Press(uint32_t bit, uint32_t& down, uint32_t& held) {
    if (!(held & bit)) down |= bit;
    held |= bit;
}

// A release without a press makes no up edge. Press and release in one frame leave both edges set
// and held clear.
void Release(uint32_t bit, uint32_t& up, uint32_t& held) {
    if (held & bit) up |= bit;
    held &= ~bit;
}

bool SameText(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    // The casts are needed because std::tolower is undefined for negative char values other than
    // EOF.
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
constexpr const char* kChangeNames[int(InputChange::Kind::Count)] = {
    "pressPointer", "movePointer", "releasePointer", "cancelPointer",
    "pressKey",     "releaseKey",  "holdAxes",       "releaseAxes",
    "pressPad",     "releasePad",  "movePadStick"};
}  // namespace

const char* InputChangeName(InputChange::Kind kind) {
    return kind < InputChange::Kind::Count ? kChangeNames[int(kind)] : "?";
}

std::optional<InputChange::Kind> InputChangeFromName(std::string_view name) {
    // The match is exact, case included, unlike the key and pad names.
    for (int i = 0; i < int(InputChange::Kind::Count); ++i)
        if (name == kChangeNames[i]) return InputChange::Kind(i);
    return std::nullopt;
}

std::optional<Key> KeyFromName(std::string_view name) {
    for (int i = 0; i < int(Key::Count); ++i)
        if (SameText(name, kKeyNames[i])) return Key(i);
    return std::nullopt;
}

const char* KeyName(Key key) { return key < Key::Count ? kKeyNames[int(key)] : "?"; }

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (int i = 0; i < int(PadButton::Count); ++i)
        if (SameText(name, kPadNames[i])) return PadButton(i);
    return std::nullopt;
}

const char* PadButtonName(PadButton b) { return b < PadButton::Count ? kPadNames[int(b)] : "?"; }

glm::vec2 ApplyDeadZone(glm::vec2 raw, float deadZone) {
    raw = glm::clamp(raw, glm::vec2(-1.0f), glm::vec2(1.0f));
    float length = glm::length(raw);
    // Written as a negated test so that a NaN length also reads zero. It also keeps both divisions
    // below away from zero.
    if (!(length > deadZone) || deadZone >= 1.0f) return glm::vec2(0.0f);
    // With a dead zone of 0.2, length 0.6 becomes 0.5. The cap holds a full diagonal, length 1.41,
    // to 1.
    float stretched = std::min((length - deadZone) / (1.0f - deadZone), 1.0f);
    return raw / length * stretched;
}

int Input::FocusStep() {
    // Reads down edges, so a held key moves the focus once. The forward keys win when both
    // directions go down together.
    if (KeyDown(Key::Down) || KeyDown(Key::S) || KeyDown(Key::Tab) || PadDown(PadButton::Down)) return 1;
    if (KeyDown(Key::Up) || KeyDown(Key::W) || PadDown(PadButton::Up)) return -1;
    return 0;
}

Event<>& Input::OnFocusLost() {
    static Event<> event;
    return event;
}

Event<int, int>& Input::OnWindowResized() {
    static Event<int, int> event;
    return event;
}

void Input::BeginFrame() {
    pointerDown = false;
    pointerUp = false;
    keysDown = 0;
    keysUp = 0;
    padDown = 0;
    padUp = 0;
}

void Input::PressPointer(glm::vec2 position) {
    Tell(InputChange::Kind::PressPointer, position);
    pointerPosition = position;
    // A second press while held moves the pointer but keeps the first press's start position and
    // adds no edge.
    if (pointerHeld) return;
    pointerHeld = true;
    pointerDown = true;
    pointerDownPosition = position;
}

void Input::MovePointer(glm::vec2 position) {
    Tell(InputChange::Kind::MovePointer, position);
    pointerPosition = position;
}

void Input::ReleasePointer() {
    Tell(InputChange::Kind::ReleasePointer);
    if (!pointerHeld) return;
    pointerHeld = false;
    pointerUp = true;
}

void Input::CancelPointer() {
    Tell(InputChange::Kind::CancelPointer);
    pointerHeld = false;
    // Also takes back a down edge from this same frame, so nothing later sees the press begin.
    pointerDown = false;
}

void Input::PressKey(Key key) {
    // Checked before Tell, so the listener hears no invalid key and the shift stays inside the
    // mask.
    if (key >= Key::Count) return;
    Tell(InputChange::Kind::PressKey, glm::vec2(0.0f), key);
    Press(1u << int(key), keysDown, keysHeld);
}

void Input::ReleaseKey(Key key) {
    if (key >= Key::Count) return;
    Tell(InputChange::Kind::ReleaseKey, glm::vec2(0.0f), key);
    Release(1u << int(key), keysUp, keysHeld);
}

void Input::PressPad(PadButton b) {
    if (b >= PadButton::Count) return;
    // Key::Space just fills the key argument; a pad change is read from its pad field.
    Tell(InputChange::Kind::PressPad, glm::vec2(0.0f), Key::Space, b);
    Press(1u << int(b), padDown, padHeld);
}

void Input::ReleasePad(PadButton b) {
    if (b >= PadButton::Count) return;
    Tell(InputChange::Kind::ReleasePad, glm::vec2(0.0f), Key::Space, b);
    Release(1u << int(b), padUp, padHeld);
}

void Input::ReleaseAllPads() {
    // Only the held buttons come up, so a recording keeps just the real changes.
    for (int b = 0; b < int(PadButton::Count); ++b)
        if (PadHeld(PadButton(b))) ReleasePad(PadButton(b));
    MovePadStick(glm::vec2(0.0f));
}

// The raw value is told, so a replay goes through the same dead zone.
void Input::MovePadStick(glm::vec2 raw) {
    Tell(InputChange::Kind::MovePadStick, raw);
    padStick = ApplyDeadZone(raw, kStickDeadZone);
}

void Input::HoldAxes(glm::vec2 axes) {
    Tell(InputChange::Kind::HoldAxes, axes);
    axesHeld = true;
    // Each axis is clamped on its own, so (1, 1) keeps its length of 1.41, unlike the pad stick.
    heldAxes = glm::clamp(axes, glm::vec2(-1.0f), glm::vec2(1.0f));
}

void Input::ReleaseAxes() {
    Tell(InputChange::Kind::ReleaseAxes);
    axesHeld = false;
    heldAxes = glm::vec2(0.0f);
}

void Input::Reset() {
    // The listener is not told of a reset, and both the listener and the pad count stay as they
    // are.
    pointerDown = pointerHeld = pointerUp = false;
    pointerPosition = pointerDownPosition = glm::vec2(0.0f);
    keysDown = keysHeld = keysUp = 0;
    padDown = padHeld = padUp = 0;
    padStick = glm::vec2(0.0f);
    axesHeld = false;
    heldAxes = glm::vec2(0.0f);
}

void Input::Apply(const InputChange& c) {
    using Kind = InputChange::Kind;
    switch (c.kind) {
    case Kind::PressPointer: PressPointer(c.value); break;
    case Kind::MovePointer: MovePointer(c.value); break;
    case Kind::ReleasePointer: ReleasePointer(); break;
    case Kind::CancelPointer: CancelPointer(); break;
    case Kind::PressKey: PressKey(c.key); break;
    case Kind::ReleaseKey: ReleaseKey(c.key); break;
    case Kind::HoldAxes: HoldAxes(c.value); break;
    case Kind::ReleaseAxes: ReleaseAxes(); break;
    case Kind::PressPad: PressPad(c.pad); break;
    case Kind::ReleasePad: ReleasePad(c.pad); break;
    // The value has to be the raw stick: with the dead zone already applied, 0.6 would arrive as
    // 0.5 and end as 0.375.
    case Kind::MovePadStick: MovePadStick(c.value); break;
    case Kind::Count: break;
    }
}

}  // namespace engine
