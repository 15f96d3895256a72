#pragma once
#include <cmath>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/draw2d/Sprite.h"

namespace engine {

enum class UiFill { None, Horizontal, Vertical, Radial };
enum class UiAlign { Start, Center, End };

// One quad or text run of the game UI, in screen pixels (origin bottom left),
// in draw order. The UI module (UiModule) fills the list once per frame in
// FramePhase::UiLayout; the renderer draws it over the 3-D scene in Render.
struct UiDrawItem {
    glm::vec2 min{0.0f};  // rect corners in pixels
    glm::vec2 max{0.0f};
    glm::vec4 color{1.0f};
    SpritePtr sprite;  // empty: a flat colour quad
    // With a fill only part of the quad shows (see UiFillShows): horizontal
    // from the left, vertical from the bottom, radial clockwise from 12 o'clock.
    UiFill fill = UiFill::None;
    float fillAmount = 1.0f;  // 0..1
    bool fillFromEnd = false;  // horizontal: from the right; vertical: from the top; radial: counter-clockwise
    // Sliced images: the sprite's four quarters are its corners, drawn this
    // many pixels wide and high (at most half the rect's shorter side, so a
    // large slice makes a pill); the middle
    // row and column of the sprite stretch between them, so rounded corners
    // keep their shape on any rect. A horizontal or vertical fill shortens
    // the sliced shape rather than cutting it, so its end stays round. 0: the
    // sprite stretches as a whole.
    float slice = 0.0f;
    // Text items: a non-empty text is drawn in the rect with this size and alignment.
    std::string text;
    float fontSize = 0.0f;  // pixels
    UiAlign alignX = UiAlign::Center;
    UiAlign alignY = UiAlign::Center;
    // When set, only the part inside this pixel rect is drawn (scroll viewports).
    bool clip = false;
    glm::vec2 clipMin{0.0f};
    glm::vec2 clipMax{0.0f};
};

// Whether the fill of `item` shows the pixel at `p` (a point inside the
// item's rect); the definition the renderer follows.
inline bool UiFillShows(const UiDrawItem& item, glm::vec2 p) {
    glm::vec2 size = item.max - item.min;
    glm::vec2 t = glm::vec2(size.x > 0 ? (p.x - item.min.x) / size.x : 0.0f, size.y > 0 ? (p.y - item.min.y) / size.y : 0.0f);
    float a = item.fillAmount;
    switch (item.fill) {
    case UiFill::None: return true;
    case UiFill::Horizontal: return item.fillFromEnd ? t.x > 1.0f - a : t.x < a;
    case UiFill::Vertical: return item.fillFromEnd ? t.y > 1.0f - a : t.y < a;
    case UiFill::Radial: {
        if (a >= 1.0f) return true;
        glm::vec2 d = t - glm::vec2(0.5f);
        // Angle from 12 o'clock, clockwise, as a fraction of a turn.
        float turn = std::atan2(d.x, d.y) / 6.28318530718f;
        if (turn < 0.0f) turn += 1.0f;
        if (item.fillFromEnd) turn = 1.0f - turn;
        return turn < a;
    }
    }
    return true;
}

struct UiDrawList {
    std::vector<UiDrawItem> items;
    void Clear() { items.clear(); }
    static UiDrawList& Current() {
        static UiDrawList list;
        return list;
    }
};

}  // namespace engine
