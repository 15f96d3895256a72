/*
 * Derives the pixel size of a canvas unit from the screen and keeps the shared list of enabled
 * canvases. Placement and SizeInUnits both build on ScaleFactor, which is worked out anew at each
 * call.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/Reflection.h"
#include "engine/render/Screen.h"

namespace engine {

void Canvas::Fields(FieldVisitor& v) {
    v.Field("referenceResolution", referenceResolution);
    v.Field("matchWidthOrHeight", matchWidthOrHeight);
    v.Field("sortOrder", sortOrder);
}

float Canvas::ScaleFactor() const {
    float w = float(Screen::Width()), h = float(Screen::Height());
    if (referenceResolution.x <= 0.0f || referenceResolution.y <= 0.0f) return 1.0f;
    float t = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blends logarithms: a 2160 by 1920 screen against 1080 by 1920 gives 1 and 0, so a match of
    // 0.5 yields 2^0.5, about 1.41.
    float logW = std::log2(w / referenceResolution.x), logH = std::log2(h / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * t);
}

UiPlacement Canvas::Placement() const {
    float s = ScaleFactor();
    return {glm::vec2(0.0f), glm::vec2(float(Screen::Width()), float(Screen::Height())), glm::vec2(s)};
}

glm::vec2 Canvas::SizeInUnits() const {
    return glm::vec2(float(Screen::Width()), float(Screen::Height())) / ScaleFactor();
}

void Canvas::OnEnable() { enabled.push_back(this); }

const std::vector<Canvas*>& Canvas::All() {
    // Sort orders may change after enabling. An insertion sort keeps equal
    // orders in enabling order and allocates nothing.
    for (size_t i = 1; i < enabled.size(); ++i)
        for (size_t j = i; j > 0 && enabled[j - 1]->sortOrder > enabled[j]->sortOrder; --j)
            std::swap(enabled[j - 1], enabled[j]);
    // The live list, not a copy: enabling or disabling a canvas changes it under a caller still
    // walking it.
    return enabled;
}

void Canvas::OnDisable() { std::erase(enabled, this); }

}  // namespace engine
