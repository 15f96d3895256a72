#pragma once
#include <glm/glm.hpp>

#include "engine/render/Sprite.h"
#include "engine/scene/Component.h"

namespace Ostrel {

// The shared full-screen background behind the screens: an image and a tint.
// This is the one place the screen manager touches an image element, so that
// swapping in the UI module's image control changes only this class.
class BackgroundImage : public engine::Component {
public:
    engine::SpritePtr sprite;
    glm::vec4 color{1.0f};

    void SetImage(engine::SpritePtr image, const glm::vec4& tint) {
        sprite = std::move(image);
        color = tint;
    }
};

}  // namespace Ostrel
