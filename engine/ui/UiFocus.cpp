/*
 * Keeps a single focused button and moves or clicks it on keyboard and pad input. Update collects
 * the buttons last drawn, drops a focus that can no longer be used, then steps or clicks. Focus
 * changes go through Set, which tells the old button before the new one.
 */
#include "engine/ui/UiFocus.h"

#include <algorithm>

#include "engine/input/Input.h"
#include "engine/scene/Node.h"
#include "engine/scene/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiModule.h"

namespace engine {
namespace {

Ref<Button>& FocusRef() {
    static Ref<Button> focused;
    return focused;
}

// Kept between frames, so a steady frame allocates nothing.
std::vector<Button*>& Candidates() {
    static std::vector<Button*> list;
    return list;
}

}  // namespace

Button* UiFocus::Focused() { return FocusRef().Get(); }

void UiFocus::Set(Button* button) {
    Ref<Button>& focused = FocusRef();
    if (focused.Get() == button) return;
    if (Button* old = focused.Get()) old->SetFocused(false);
    focused = button;
    if (button) button->SetFocused(true);
}

void UiFocus::VisibleButtons(std::vector<Button*>& out) {
    out.clear();
    UiModule::ForEachDrawnControl([&out](Node& node) {
        Button* b = node.GetComponent<Button>();
        if (b && b->IsActiveAndEnabled() && b->Interactable() && std::find(out.begin(), out.end(), b) == out.end())
            out.push_back(b);
    });
}

void UiFocus::Update() {
    int step = Input::FocusStep();
    bool confirm = Input::ConfirmDown();
    Button* focused = Focused();
    // Idle frames with nothing focused leave before the button list is built.
    if (!step && !confirm && !focused) return;
    std::vector<Button*>& buttons = Candidates();
    VisibleButtons(buttons);
    if (focused && !(focused->IsActiveAndEnabled() && focused->Interactable())) {
        Set(nullptr);  // hidden, switched off or no longer interactable
        focused = nullptr;
    }
    auto at = std::find(buttons.begin(), buttons.end(), focused);
    if (step && !buttons.empty()) {
        // A button focused before it was first drawn steps as if nothing were.
        int n = int(buttons.size());
        // With 3 buttons, 1 from index 2 wraps to 0; -1 from index 0 gives -1 % 3 = -1, which
        // adding n turns into 2. Without a current place, forward starts at the first button and
        // backward at the last.
        int next = at == buttons.end() ? (step > 0 ? 0 : n - 1) : ((int(at - buttons.begin()) + step) % n + n) % n;
        Set(buttons[size_t(next)]);
    } else if (confirm && focused) {
        focused->Click();
    }
}

}  // namespace engine
