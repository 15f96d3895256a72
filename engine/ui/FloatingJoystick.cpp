/*
 * Turns a press and drag into a direction and moves the stick's two rects to match. A press fixes
 * the centre, drags measure from it, and Release clears both the value and the picture. Direction
 * reads the stored input while held and asks the other input sources otherwise.
 */
#include "engine/ui/FloatingJoystick.h"

#include "engine/assets/Reflection.h"
#include "engine/input/Input.h"
#include "engine/scene/Node.h"

namespace engine {
namespace {
UiRect* RectAt(Node* node, const char* path) {
    Node* n = node->Find(path);
    return n ? n->GetComponent<UiRect>() : nullptr;
}
}  // namespace

void FloatingJoystick::Fields(FieldVisitor& v) {
    v.Field("background", background);
    v.Field("handle", handle);
    v.Field("deadZone", deadZone);
    v.Field("handleRange", handleRange);
    v.Field("keyboardStandIn", keyboardStandIn);
}

void FloatingJoystick::OnCreate() { FindStick(); }

void FloatingJoystick::OnStart() {
    FindStick();  // again: the stick may have been built after the joystick
    if (background) background->GetNode()->SetActive(false);
}

// Fills in only what is still unset, so authored references are kept and a second call is
// harmless.
void FloatingJoystick::FindStick() {
    if (!background) background = RectAt(GetNode(), "Background");
    if (!handle) handle = RectAt(GetNode(), "Background/Handle");
}

void FloatingJoystick::OnDisable() {
    // No pointer-up reaches a switched-off control: let go now, so that it
    // comes back at rest. (Hiding the stick is safe mid-deactivation: the
    // tree is already marked inactive.)
    if (held) Release();
}

float FloatingJoystick::Range() const {
    if (handleRange > 0.0f) return handleRange;
    if (background) {
        float width = background->sizeDelta.x;
        if (width > 0.0f) return width * 0.5f;
    }
    return 100.0f;
}

glm::vec2 FloatingJoystick::Direction() const {
    if (held) return input;
    // Held axes win even when they are zero, whereas a pad stick at exactly zero falls through to
    // the keys.
    if (Input::AxesHeld()) return Input::HeldAxes();
    if (glm::vec2 stick = Input::PadStick(); stick != glm::vec2(0.0f)) return stick;
    if (!keyboardStandIn) return glm::vec2(0.0f);
    auto key = [](Key a, Key b) { return Input::KeyHeld(a) || Input::KeyHeld(b) ? 1.0f : 0.0f; };
    glm::vec2 d(key(Key::D, Key::Right) - key(Key::A, Key::Left), key(Key::W, Key::Up) - key(Key::S, Key::Down));
    float length = glm::length(d);
    // D and W together give (1, 1), shortened to about (0.71, 0.71) so that diagonals are no
    // stronger than one key. Opposite keys cancel.
    return length > 1.0f ? d / length : d;
}

void FloatingJoystick::OnPointerDown(const PointerEvent& e) {
    held = true;
    centre = e.position;
    input = glm::vec2(0.0f);
    if (UiRect* bg = background.Get()) {
        bg->GetNode()->SetActive(true);
        bg->SetPosition(e.position);
        // Read back from the rect, so that drags are measured from where the stick reports itself
        // to be; without a background the pointer position stays the centre.
        centre = bg->Position();
    }
    if (UiRect* h = handle.Get()) h->anchoredPosition = glm::vec2(0.0f);
}

void FloatingJoystick::OnDrag(const PointerEvent& e) {
    if (!held) return;
    // The range is in the units of the stick's parent; the pixels per unit there.
    Node* parent = background ? background->GetNode()->Parent() : GetNode();
    float pixelsPerUnit = UiRect::PlacementOf(parent).scale.x;
    // Pointer positions are pixels and Range is canvas units. With a range of 100 at scale 2, a
    // drag of 300 pixels gives 300 / 200 = 1.5, which is cut to 1.
    float range = Range() * (pixelsPerUnit != 0.0f ? pixelsPerUnit : 1.0f);
    glm::vec2 raw = (e.position - centre) / range;
    float length = glm::length(raw);
    glm::vec2 knob = length > 1.0f ? raw / length : raw;
    // The dead zone silences only the reported value; the knob still follows the pointer. Past it
    // the value is not rescaled, so with 0.1 it starts at about 0.1.
    input = length < deadZone ? glm::vec2(0.0f) : knob;
    if (UiRect* h = handle.Get()) h->anchoredPosition = knob * Range();
}

void FloatingJoystick::OnPointerUp(const PointerEvent&) { Release(); }

void FloatingJoystick::Release() {
    held = false;
    input = glm::vec2(0.0f);
    if (UiRect* h = handle.Get()) h->anchoredPosition = glm::vec2(0.0f);
    if (UiRect* bg = background.Get()) bg->GetNode()->SetActive(false);
}

}  // namespace engine
