#pragma once
#include <string>

#include "engine/ui/UiGraphic.h"

namespace engine {

class FieldVisitor;

// A text in the node's rect, aligned in it.
// fontSize is in canvas units; the drawn size follows the canvas scale.
// Texts do not take the pointer unless raycastTarget is set.
class Text : public UiGraphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    float fontSize = 40.0f;
    UiAlign alignX = UiAlign::Center;
    UiAlign alignY = UiAlign::Center;

    void Fields(FieldVisitor& v);

    const std::string& GetText() const { return text; }
    void SetText(std::string value) { text = std::move(value); }

    bool FillItem(UiDrawItem& item, const UiPlacement& at) const override;
};

}  // namespace engine
