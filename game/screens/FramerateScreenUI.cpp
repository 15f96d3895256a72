/*
 * Turns the length of each frame into a whole-number rate and writes it to the text only when the
 * number changes.
 */
#include "game/screens/FramerateScreenUI.h"

#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/core/Time.h"

namespace Ostrel {

void FramerateScreenUI::Fields(engine::FieldVisitor& v) {
    UIScreen::Fields(v);
    v.Field("mainText", mainText);
}

std::string FramerateScreenUI::RateText(float deltaSeconds) {
    // The negated comparison also catches NaN, which a plain `<= 0` test would let through.
    if (!(deltaSeconds > 0.0f) || !std::isfinite(deltaSeconds)) return {};
    double rate = std::nearbyint(1.0 / double(deltaSeconds));
    if (!std::isfinite(rate) || rate > 1e9) return {};
    return std::to_string(static_cast<long long>(rate));
}

void FramerateScreenUI::OnFrame() {
    engine::Text* text = mainText.Get();
    if (!text) return;
    float delta = engine::Time::DeltaTime();
    if (!(delta > 0.0f)) return;
    // The same rate as last frame writes nothing: steady frames stay free of allocation.
    double rate = std::nearbyint(1.0 / double(delta));
    if (rate == lastRate) return;
    std::string next = RateText(delta);
    if (next.empty()) return;
    // Remembered only after the text proved non-empty, so a rejected rate never counts as the one
    // on display.
    lastRate = rate;
    text->SetText(std::move(next));
}

}  // namespace Ostrel
