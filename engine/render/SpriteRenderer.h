#pragma once
#include <glm/glm.hpp>

#include "engine/assets/Reflection.h"
#include "engine/draw2d/Sprite.h"
#include "engine/render/RendererList.h"
#include "engine/scene/Component.h"

namespace engine {

// A sprite on a quad in the node's local x/y plane, centred on the node,
// facing -z (towards a camera that looks along +z at it). Drawn after the
// opaque meshes with alpha blending, by ascending sortingOrder, then far to near.
class SpriteRenderer : public Component {
public:
    SpritePtr sprite;  // empty: a flat quad of the tint colour
    glm::vec4 color{1.0f};
    glm::vec2 size{1.0f, 1.0f};  // world units before the node's scale
    int sortingOrder = 0;

    // Content sets the look; the sprite itself comes from code (generated or a snapshot).
    void Fields(FieldVisitor& v) {
        v.Colour("color", color);
        v.Field("size", size);
        v.Field("sortingOrder", sortingOrder);
    }

    void OnEnable() override { RendererList<SpriteRenderer>::Add(this); }
    void OnDisable() override { RendererList<SpriteRenderer>::Remove(this); }

private:
    friend class RendererList<SpriteRenderer>;
    int listSlot = -1;
};

}  // namespace engine
