#pragma once
#include <glm/glm.hpp>

#include "engine/scene/Node.h"

namespace Ostrel {

// A node's world position and scale, bit for bit as Node::Position() and
// Node::LossyScale() give them, computed from its local pose and its parent's
// world pose. For the overlays' sweeps over every creature root: a crowd's
// roots move every frame, and reading them this way leaves each root's cached
// world pose to be recomputed once, by the next reader that needs its
// matrices (its collider's sync), not by the first overlay that looks.
inline glm::vec3 WorldPositionOf(const engine::Node& node) {
    const engine::Node* parent = node.Parent();
    return parent ? glm::vec3(parent->LocalToWorld() * glm::vec4(node.LocalPosition(), 1.0f)) : node.LocalPosition();
}
inline glm::vec3 WorldScaleOf(const engine::Node& node) {
    const engine::Node* parent = node.Parent();
    return parent ? parent->LossyScale() * node.LocalScale() : node.LocalScale();
}

}  // namespace Ostrel
