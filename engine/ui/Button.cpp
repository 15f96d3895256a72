/*
 * Turns the button's interactable, pressed and focused flags into one tint, and a click into
 * events. Methods that change a flag call ApplyLook afterwards, so the graphic follows at once.
 * Pointer clicks and Click called from code share one path, so both obey interactable.
 */
#include "engine/ui/Button.h"

#include "engine/assets/Reflection.h"
#include "engine/scene/Node.h"

namespace engine {

void Button::Fields(FieldVisitor& v) {
    v.Field("targetGraphic", targetGraphic);
    v.Colour("normalColor", normalColor);
    v.Colour("pressedColor", pressedColor);
    v.Colour("disabledColor", disabledColor);
    v.Field("interactable", interactable);
}

void Button::OnCreate() { ApplyLook(); }

void Button::OnDisable() {
    pressed = false;
    focused = false;
    ApplyLook();
}

void Button::SetInteractable(bool on) {
    interactable = on;
    if (!on) pressed = false;
    ApplyLook();
}

void Button::OnPointerDown(const PointerEvent&) {
    pressed = interactable;
    ApplyLook();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed = false;
    ApplyLook();
}

void Button::OnPointerClick(const PointerEvent&) { Click(); }

void Button::Click() {
    // Checked once for both events: an onClick listener that switches the button off does not hold
    // back OnAnyClick.
    if (interactable) {
        onClick.Raise();
        OnAnyClick.Raise(this);
    }
}

void Button::SetFocused(bool on) {
    focused = on;
    ApplyLook();
}

void Button::ApplyLook() {
    // Looked up when needed: the graphic may be added after the button.
    if (!targetGraphic) targetGraphic = GetComponent<UiGraphic>();
    // Disabled wins over pressed and focused.
    if (UiGraphic* g = targetGraphic.Get()) g->SetTint(!interactable ? disabledColor : pressed || focused ? pressedColor : normalColor);
}

}  // namespace engine
