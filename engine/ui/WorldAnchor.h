#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Object.h"
#include "engine/ui/UiElement.h"

namespace engine {

class FieldVisitor;
class Node;
class UiRect;
struct UiPlacement;

// Keeps its node's UiRect with the pivot on the screen point of a world
// position: the target node's position plus `offset` (world space), as the
// main camera sees it. Health bars, level labels and buttons over things in
// the world use it. The UI module places it during the UI layout, after the
// camera brain has placed the main camera, so it follows this frame's camera.
// The node and everything under it are not drawn (nor hit) while the anchor
// has no live target, there is no main camera, or the point is behind it.
class WorldAnchor : public UiElement {
public:
    WorldAnchor* AsWorldAnchor() override { return this; }
    Ref<Node> target;
    glm::vec3 offset{0.0f};

    // Authored fields (content name "WorldAnchor").
    void Fields(FieldVisitor& v);

    // Moves `rect` inside its parent's placement; false when the node should
    // not show this frame.
    bool Place(UiRect& rect, const UiPlacement& parent) const;
};

}  // namespace engine
