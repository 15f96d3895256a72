#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetFillAmount(float amount) { fillAmount = std::isnan(amount) ? 0.0f : std::clamp(amount, 0.0f, 1.0f); }

bool Image::FillItem(UiDrawItem& item, const UiPlacement& at) const {
    item.min = at.min;
    item.max = at.max;
    item.color = color * Tint();
    item.sprite = sprite;
    item.fill = fill;
    item.fillAmount = fill == UiFill::None ? 1.0f : fillAmount;
    item.fillFromEnd = fillFromEnd;
    item.text.clear();
    item.fontSize = 0.0f;
    return !(fill != UiFill::None && fillAmount <= 0.0f);
}

}  // namespace engine
