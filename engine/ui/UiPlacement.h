#pragma once
#include <glm/glm.hpp>

namespace engine {

// Where a UI node sits on screen this frame: its rect in pixels (origin
// bottom left) and the pixels per canvas unit at that node (the canvas scale
// times the local scales on the way down).
struct UiPlacement {
    glm::vec2 min{0.0f};
    glm::vec2 max{0.0f};
    glm::vec2 scale{1.0f};

    glm::vec2 Size() const { return max - min; }
    glm::vec2 Center() const { return (min + max) * 0.5f; }
    bool Contains(glm::vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

}  // namespace engine
