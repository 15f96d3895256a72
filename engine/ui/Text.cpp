/*
 * Exposes a text's fields to the visitor and fills its draw item, scaling the font size from
 * canvas units to pixels.
 */
#include "engine/ui/Text.h"

#include "engine/ui/UiEnumEntries.h"

namespace engine {

void Text::Fields(FieldVisitor& v) {
    UiGraphic::Fields(v);
    v.Field("text", text);
    v.Field("fontSize", fontSize);
    v.Field("alignX", alignX);
    v.Field("alignY", alignY);
}

bool Text::FillItem(UiDrawItem& item, const UiPlacement& at) const {
    item.min = at.min;
    item.max = at.max;
    item.color = color * Tint();
    // The item may have held an image before, so its sprite and fill settings are cleared.
    item.sprite.reset();
    item.fill = UiFill::None;
    item.fillAmount = 1.0f;
    item.fillFromEnd = false;
    item.slice = 0.0f;
    item.text = text;  // reuses the item's buffer: no allocation in steady frames
    item.fontSize = fontSize * at.scale.y;
    item.alignX = alignX;
    item.alignY = alignY;
    return !text.empty() && item.fontSize > 0.0f;
}

}  // namespace engine
