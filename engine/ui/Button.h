#pragma once
#include <glm/glm.hpp>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/PointerHandler.h"
#include "engine/ui/UiElement.h"
#include "engine/ui/UiGraphic.h"

namespace engine {

class FieldVisitor;

// A clickable control. A click is a press and release over the button
// without a drag carrying the pointer off to a scroll list; it raises onClick
// (in FramePhase::Input). While pressed, the target graphic (by default the
// graphic on the button's node) is tinted with pressedColor; a button that is
// not interactable is tinted with disabledColor and ignores clicks. The
// keyboard focus (UiFocus) shows with the pressed tint too, and a confirm
// key clicks the focused button through Click.
class Button : public UiElement, public PointerHandler {
public:
    PointerHandler* AsPointerHandler() override { return this; }
    Ref<UiGraphic> targetGraphic;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Event<> onClick;
    // Any button's click, after its own onClick (the click sound listens here).
    static inline Event<Button*> OnAnyClick;

    void Fields(FieldVisitor& v);

    bool Interactable() const { return interactable; }
    void SetInteractable(bool on);
    bool IsPressed() const { return pressed; }
    bool IsFocused() const { return focused; }
    void SetFocused(bool on);
    // A click from the keyboard or a pad: onClick and OnAnyClick, when interactable.
    void Click();

    void OnCreate() override;
    void OnDisable() override;

    bool HandlesPress() const override { return true; }
    void OnPointerDown(const PointerEvent&) override;
    void OnPointerUp(const PointerEvent&) override;
    void OnPointerClick(const PointerEvent&) override;

private:
    void ApplyLook();
    bool interactable = true;
    bool pressed = false;
    bool focused = false;
};

}  // namespace engine
