/*
 * Builds the asset's sprite on the first request and keeps it, so later changes to Icon, Size or
 * Colour don't reach it.
 */
#include "game/data/ImageAsset.h"

#include "engine/render/Sprites.h"

namespace Ostrel {

const engine::SpritePtr& ImageAsset::Sprite() const {
    if (!sprite) {
        // A Size of 0 or less falls back to 128.
        int size = Size > 0 ? Size : 128;
        sprite = Icon == "circle" ? engine::Sprites::Circle(size, Colour) : engine::Sprites::Icon(Icon, size);
        sprite->name = Id();
    }
    return sprite;
}

}  // namespace Ostrel
