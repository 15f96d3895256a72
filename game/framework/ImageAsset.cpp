/*
 * Checks an image's authored fields at load and generates its sprite on the first request. Load
 * reports a bad value and then puts a default in its place, so Sprite still has something to draw.
 */
#include "game/framework/ImageAsset.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/draw2d/Sprites.h"
#include "engine/render/Renderer.h"

namespace Ostrel {

void ImageAsset::Load(const engine::Json& json, engine::AssetLoader& loader) {
    engine::Asset::Load(json, loader);
    if (Icon != "circle" && !engine::Sprites::IsIcon(Icon)) {
        loader.Error("/Icon", engine::Format("unknown icon \"{0}\" (known: circle, {1})", Icon,
                                             engine::Sprites::kIconNames));
        Icon = "circle";
    }
    if (Size < 8 || Size > 2048) {
        loader.Error("/Size", engine::Format("expected 8 to 2048 pixels, got {0}", Size));
        Size = 128;
    }
}

const engine::SpritePtr& ImageAsset::Sprite() const {
    if (!sprite) {
        // Size can also be set in code, past Load's range check; zero or less draws at 128.
        int size = Size > 0 ? Size : 128;
        if (Source && engine::Renderer::Current()) {
            engine::SnapshotOptions options;
            options.width = options.height = size;
            options.silhouette = Silhouette;
            options.silhouetteColor = Colour;
            sprite = engine::Renderer::Current()->Snapshot(*Source, options);
            sprite->name = Id();
            return sprite;
        }
        // A template picture wanted without a renderer becomes the circle. That result is kept
        // too, so a renderer that appears later does not change it.
        sprite = Icon == "circle" || Source ? engine::Sprites::Circle(size, Colour) : engine::Sprites::Icon(Icon, size);
        sprite->name = Id();
    }
    return sprite;
}

}  // namespace Ostrel
