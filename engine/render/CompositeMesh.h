#pragma once
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

namespace engine {

// One primitive of a generated model, placed in the model's space.
struct MeshPart {
    PrimitiveShape shape = PrimitiveShape::Box;
    glm::vec3 position{0.0f};
    glm::vec3 rotation{0.0f};  // Euler degrees, z then x then y
    glm::vec3 scale{1.0f};
    glm::vec4 color{1.0f};
    int segments = 16;

    // As content writes a part (mesh assets): "shape" by name, "color" also as "#rrggbb".
    void Fields(FieldVisitor& v) {
        v.Field("shape", shape);
        v.Field("position", position);
        v.Field("rotation", rotation);
        v.Field("scale", scale);
        v.Colour("color", color);
        v.Field("segments", segments);
    }
};

// Bakes parts into one mesh (vertex colours carry the part colours), so a
// whole model draws in one call and many copies of it in one instanced call.
MeshPtr BuildCompositeMesh(std::string name, const std::vector<MeshPart>& parts);

// Reads parts from content, e.g.
//   [{"shape": "sphere", "position": [0, 1, 0], "rotation": [0, 0, 0],
//     "scale": [1, 1, 1], "color": [1, 0.5, 0, 1]}, ...]
// Only "shape" is required. On bad input returns false with a message naming
// `file` and the field, e.g. "creatures/fox.json: parts[2].scale: ...".
bool ParseMeshParts(const nlohmann::json& parts, std::string_view file, std::vector<MeshPart>& out,
                    std::string& error);

}  // namespace engine
