#pragma once
#include <vector>

namespace engine {

class Button;

// The keyboard and pad focus over the buttons on screen. Every frame, in
// FramePhase::Input after the pointer (UiModule calls Update): a focus step
// (Input::FocusStep) moves the focus to the next or previous button as last
// drawn, wrapping round, and a confirm (Input::ConfirmDown) clicks the focused
// button. Steps visit the visible, interactable buttons; a button may also be
// focused by code before it is first drawn (a screen opening). A focused
// button switched off or no longer interactable loses the focus. The focused button shows the pressed tint.
class UiFocus {
public:
    static Button* Focused();
    // Focuses `button` (null: nothing), taking the focus from the one before.
    static void Set(Button* button);
    static void Update();
    // The interactable buttons as last drawn, in draw order.
    static void VisibleButtons(std::vector<Button*>& out);
};

}  // namespace engine
