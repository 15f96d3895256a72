/*
 * Switches a screen's visual root and its two lists of accompanying nodes on and off; OnCreate
 * first settles which node is the root and which sprite is the background.
 */
#include "game/framework/UIScreen.h"

#include <stdexcept>

namespace Ostrel {

void UIScreen::OnCreate() {
    // A sprite already set in code wins over the authored image.
    if (!backgroundSprite && backgroundImage) backgroundSprite = backgroundImage->Sprite();
    if (!getScreenFromChild) return;
    if (GetNode()->ChildCount() == 0)
        throw std::logic_error("Screen \"" + GetNode()->Name() +
                               "\" takes its visual root from its first child but has no child");
    screen = GetNode()->GetChild(0);
}

void UIScreen::Open() {
    for (auto& element : elementsToHideOnOpen)
        if (element) element->SetActive(false);
    if (screen) screen->SetActive(true);
}

void UIScreen::Close() {
    for (auto& element : elementsToShowOnHide)
        if (element) element->SetActive(true);
    if (screen) screen->SetActive(false);
}

}  // namespace Ostrel
