/*
 * Picks the node's image sprite once, at creation, from the authored size in whole pixels, through
 * a process-wide cache that draws each size and radius on first request.
 */
#include "game/overlays/RoundedImage.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

#include "engine/render/Sprites.h"
#include "engine/scene/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiRect.h"

namespace Ostrel {
namespace {

engine::SpritePtr SharedRoundedRect(int width, int height, int radius) {
    static std::map<std::tuple<int, int, int>, engine::SpritePtr> made;
    engine::SpritePtr& sprite = made[{width, height, radius}];
    if (!sprite) sprite = engine::Sprites::RoundedRect(width, height, float(radius));
    return sprite;
}

}  // namespace

void RoundedImage::OnCreate() {
    engine::Image* image = GetNode()->GetComponent<engine::Image>();
    const engine::UiRect* rect = GetNode()->GetComponent<engine::UiRect>();
    if (!image || !rect) return;
    // Drawn at two pixels per canvas unit, so edges stay smooth on large screens.
    const int width = std::clamp(int(std::lround(rect->sizeDelta.x * 2.0f)), 2, 1024);
    const int height = std::clamp(int(std::lround(rect->sizeDelta.y * 2.0f)), 2, 1024);
    // Half the shorter side caps the radius: a rect of 100 by 12 units becomes 200 by 24 pixels,
    // so a radius of 8 doubles to 16 and is cut to 12.
    const int radius = std::clamp(int(std::lround(cornerRadius * 2.0f)), 0, std::min(width, height) / 2);
    image->SetSprite(SharedRoundedRect(width, height, radius));
}

}  // namespace Ostrel
