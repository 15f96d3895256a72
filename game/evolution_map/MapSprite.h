#pragma once
#include "engine/assets/Reflection.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/scene/Component.h"
#include "game/framework/ImageAsset.h"

namespace Ostrel {

// Gives the sprite renderer on its node a content image (plates, rings,
// the lock) when it is created; code sets the creature pictures.
class MapSprite : public engine::Component {
public:
    const ImageAsset* image = nullptr;

    void Fields(engine::FieldVisitor& v) { v.Field("image", image); }
    void OnCreate() override {
        if (auto* r = GetComponent<engine::SpriteRenderer>(); r && image) r->sprite = image->Sprite();
    }
};

}  // namespace Ostrel
