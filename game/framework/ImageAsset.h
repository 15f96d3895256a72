#pragma once
#include <glm/glm.hpp>
#include <string>
#include <string_view>

#include "engine/assets/Asset.h"
#include "engine/assets/Template.h"
#include "engine/draw2d/Sprite.h"

namespace Ostrel {

// An image named by content (world buttons, creature icons). Art is generated,
// the first time the image is asked for: one of the engine's shape icons in a
// flat colour, or, when "Template" names an object template, a picture of
// that template rendered by the renderer (a creature's icon), in one flat
// colour when "Silhouette" is set (its silhouette, in "Colour").
class ImageAsset : public engine::Asset {
public:
    static constexpr std::string_view ContentName = "Image";  // content files say "type": "Image"

    std::string Icon = "circle";  // "circle" or an engine icon name ("star", "lock", ...)
    glm::vec4 Colour{1.0f};
    int Size = 128;
    const engine::Template* Source = nullptr;  // content: "Template"
    bool Silhouette = false;

    void Fields(engine::FieldVisitor& v) override {
        v.Field("Icon", Icon);
        v.Colour("Colour", Colour);
        v.Field("Size", Size);
        v.Field("Template", Source);
        v.Field("Silhouette", Silhouette);
    }

    // Refuses an unknown icon name and a size outside 8..2048 pixels, naming
    // the file and field, so a typo shows in --validate rather than as a circle.
    void Load(const engine::Json& json, engine::AssetLoader& loader) override;

    // The generated sprite (tinted white shape, or the template's picture);
    // the same one on every call. A template's picture needs a renderer;
    // without one (tools that draw nothing) the image is a circle in Colour.
    const engine::SpritePtr& Sprite() const;

private:
    mutable engine::SpritePtr sprite;
};

}  // namespace Ostrel
