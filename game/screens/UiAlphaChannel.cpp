/*
 * Receives animation values by track name and writes the matching one into the opacity of its
 * node's graphic.
 */
#include "game/screens/UiAlphaChannel.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/ui/UiGraphic.h"

namespace Ostrel {

void UiAlphaChannel::Fields(engine::FieldVisitor& v) { v.Field("channel", channel); }

void UiAlphaChannel::OnAnimationValue(std::string_view name, float value) {
    if (name != channel) return;
    auto* graphic = GetComponent<engine::UiGraphic>();
    if (!graphic) return;
    glm::vec4 c = graphic->Color();
    // NaN would pass through std::clamp unchanged, so it is turned into 0 first.
    c.w = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    graphic->SetColor(c);
}

}  // namespace Ostrel
