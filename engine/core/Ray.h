#pragma once
#include <glm/glm.hpp>

namespace engine {

// A half-line in world space: camera picks and physics ray casts.
struct Ray {
    glm::vec3 origin{0.0f};
    glm::vec3 direction{0.0f, 0.0f, 1.0f};  // unit length
};

}  // namespace engine
