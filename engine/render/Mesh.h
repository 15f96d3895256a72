#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct MeshVertex {
    glm::vec3 position{0.0f};
    glm::vec3 normal{0.0f, 1.0f, 0.0f};
    glm::vec4 color{1.0f};  // multiplied with the material colour
};

// Triangles in the node's local space. Meshes are shared between renderers
// (a creature kind has one mesh), so renderers hold a MeshPtr. The name is
// what game code reads to tell meshes apart (the demolition pool keys on it).
struct Mesh {
    std::string name;
    std::vector<MeshVertex> vertices;
    std::vector<uint32_t> indices;  // three per triangle
    glm::vec3 boundsMin{0.0f};
    glm::vec3 boundsMax{0.0f};
    uint32_t version = 1;  // bump after editing so backends upload again
    mutable glm::vec4 sphere{0.0f};
    mutable uint32_t sphereVersion = 0;
    mutable size_t sphereVertices = 0;

    size_t TriangleCount() const { return indices.size() / 3; }
    glm::vec3 BoundsCenter() const { return (boundsMin + boundsMax) * 0.5f; }
    glm::vec3 BoundsSize() const { return boundsMax - boundsMin; }
    // Recomputes the bounds from the vertices.
    void UpdateBounds();
    // A sphere around every vertex (xyz: centre, w: radius), worked out from
    // the vertices themselves and kept until the version or the vertex
    // count changes; the frame collector culls with it.
    glm::vec4 BoundingSphere() const;
    // Appends another mesh transformed by `transform`, tinted by `color`.
    void Append(const Mesh& part, const glm::mat4& transform, const glm::vec4& color);
};
using MeshPtr = std::shared_ptr<Mesh>;

}  // namespace engine
