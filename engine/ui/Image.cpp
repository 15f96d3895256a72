/*
 * Keeps the fill amount within 0 to 1 and writes the image's state into a draw item.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/UiEnumEntries.h"

namespace engine {

void Image::Fields(FieldVisitor& v) {
    UiGraphic::Fields(v);
    v.Field("fill", fill);
    v.Field("fillAmount", fillAmount);
    v.Field("fillFromEnd", fillFromEnd);
    v.Field("slice", slice);
}

void Image::OnCreate() { SetFillAmount(fillAmount); }  // an authored amount is clamped like a set one

// NaN is caught first because std::clamp would hand it back unchanged.
void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::FillItem(UiDrawItem& item, const UiPlacement& at) const {
    item.min = at.min;
    item.max = at.max;
    item.color = color * Tint();
    item.sprite = sprite;
    item.fill = fill;
    item.fillAmount = fill == UiFill::None ? 1.0f : fillAmount;
    item.fillFromEnd = fillFromEnd;
    // Canvas units become pixels by the smaller scale: a slice of 20 at scale (2, 3) is 40.
    item.slice = slice > 0.0f ? slice * std::min(at.scale.x, at.scale.y) : 0.0f;
    // Text and font size are cleared so that values left in a reused item do not carry over.
    item.text.clear();
    item.fontSize = 0.0f;
    // False when a fill shows nothing, that is, at amount zero.
    return !(fill != UiFill::None && fillAmount <= 0.0f);
}

}  // namespace engine
