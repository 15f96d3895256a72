/*
 * Keeps a mesh's derived data in step with its vertices and bakes one mesh into another. Append
 * copies transformed vertices, refreshes the box and bumps the version, which makes the next
 * BoundingSphere call recompute its cached result. Code that moves vertices directly must call
 * UpdateBounds and bump the version itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Mesh::UpdateBounds() {
    if (vertices.empty()) {
        boundsMin = boundsMax = glm::vec3(0.0f);
        return;
    }
    boundsMin = boundsMax = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        boundsMin = glm::min(boundsMin, v.position);
        boundsMax = glm::max(boundsMax, v.position);
    }
}

glm::vec4 Mesh::BoundingSphere() const {
    // A sphereVersion of 0 means nothing is cached yet. The vertex count catches additions made
    // without a version bump, but not vertices moved in place.
    if (sphereVersion == version && sphereVertices == vertices.size() && sphereVersion != 0) return sphere;
    glm::vec3 lo(0.0f), hi(0.0f);
    if (!vertices.empty()) lo = hi = vertices[0].position;
    for (const MeshVertex& v : vertices) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    const glm::vec3 centre = (lo + hi) * 0.5f;
    float radius2 = 0.0f;
    for (const MeshVertex& v : vertices) {
        const glm::vec3 d = v.position - centre;
        radius2 = std::max(radius2, glm::dot(d, d));
    }
    sphere = glm::vec4(centre, std::sqrt(radius2));
    sphereVersion = version;
    sphereVertices = vertices.size();
    return sphere;
}

void Mesh::Append(const Mesh& part, const glm::mat4& transform, const glm::vec4& color) {
    const uint32_t base = uint32_t(vertices.size());
    // Normals go through the inverse transpose so that squashed parts stay lit right.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
    vertices.reserve(vertices.size() + part.vertices.size());
    for (const MeshVertex& v : part.vertices) {
        MeshVertex out;
        out.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        glm::vec3 n = normalMatrix * v.normal;
        float len = glm::length(n);
        // If the transform shrinks the normal to almost nothing, the part's own normal is kept
        // rather than dividing by zero.
        out.normal = len > 1e-8f ? n / len : v.normal;
        out.color = v.color * color;
        vertices.push_back(out);
    }
    indices.reserve(indices.size() + part.indices.size());
    // A mirroring transform flips the winding; keep triangles facing outwards.
    const bool mirrored = glm::determinant(glm::mat3(transform)) < 0.0f;
    // Leftover indices that make no whole triangle are dropped: 7 indices give two triangles.
    // Adding 2 to i avoids the wrap that size() - 2 would have on an empty list.
    for (size_t i = 0; i + 2 < part.indices.size(); i += 3) {
        indices.push_back(base + part.indices[i]);
        indices.push_back(base + part.indices[mirrored ? i + 2 : i + 1]);
        indices.push_back(base + part.indices[mirrored ? i + 1 : i + 2]);
    }
    UpdateBounds();
    ++version;
}

}  // namespace engine
