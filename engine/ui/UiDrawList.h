#pragma once
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/render/Sprite.h"

namespace engine {

enum class UiFill { None, Horizontal, Vertical, Radial };
enum class UiAlign { Start, Center, End };

// One quad or text run of the game UI, in screen pixels (origin bottom left),
// in draw order. The UI module fills the list once per frame; the renderer
// draws it over the 3-D scene.
struct UiDrawItem {
    glm::vec2 min{0.0f};  // rect corners in pixels
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    SpritePtr sprite;  // empty: a flat colour quad
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillFromEnd = false;  // horizontal: from the right; radial: counter-clockwise
    // Text items: a non-empty text is drawn in the rect with this size and alignment.
    std::string text;
    float fontSize = 0.0f;  // pixels
    UiAlign alignX = UiAlign::Center;
    UiAlign alignY = UiAlign::Center;
};

struct UiDrawList {
    std::vector<UiDrawItem> items;
    void Clear() { items.clear(); }
    static UiDrawList& Current() {
        static UiDrawList list;
        return list;
    }
};

}  // namespace engine
