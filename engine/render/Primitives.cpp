/*
 * Generates unit-sized meshes from code and maps shapes to and from their names. Flat shapes are
 * assembled from quads, round ones from rows of vertices swept around the y axis. Build makes a
 * new mesh on each call, while Get builds a shape on first request and hands out that same mesh
 * afterwards. Every triangle is wound counter-clockwise seen from outside, and vertex colours are
 * white.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cctype>
#include <cmath>
#include <glm/gtc/constants.hpp>

namespace engine {
namespace {

// Corners must be given in counter-clockwise order around n, since the winding follows their order
// and n is stored unchecked. Each quad gets its own four vertices, which keeps box edges hard
// instead of sharing normals between faces.
void AddQuad(Mesh& m, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec3 n) {
    uint32_t base = uint32_t(m.vertices.size());
    for (const glm::vec3& p : {a, b, c, d}) m.vertices.push_back({p, n, glm::vec4(1.0f)});
    // Counter-clockwise seen from the side the normal points to.
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}

void BuildBox(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}, {1, 0, 0});
    AddQuad(m, {-h, -h, h}, {-h, h, h}, {-h, h, -h}, {-h, -h, -h}, {-1, 0, 0});
    AddQuad(m, {-h, h, -h}, {-h, h, h}, {h, h, h}, {h, h, -h}, {0, 1, 0});
    AddQuad(m, {-h, -h, h}, {-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {0, -1, 0});
    AddQuad(m, {h, -h, h}, {h, h, h}, {-h, h, h}, {-h, -h, h}, {0, 0, 1});
    AddQuad(m, {-h, -h, -h}, {-h, h, -h}, {h, h, -h}, {h, -h, -h}, {0, 0, -1});
}

void BuildPlane(Mesh& m) {
    const float h = 0.5f;
    AddQuad(m, {-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}, {0, 1, 0});
}

// A sphere split at its equator, with the halves `gap` apart along y: a
// capsule when gap > 0, a sphere when gap == 0.
void BuildRound(Mesh& m, int segments, float gap) {
    const float r = 0.5f;
    // With 16 segments this gives 8 rings; with 14, half is 7 and clearing the low bit makes it 6.
    const int rings = std::max(4, segments / 2) & ~1;  // even, so the equator is a ring
    const int cols = std::max(3, segments);
    for (int ring = 0; ring <= rings; ++ring) {
        bool upper = ring <= rings / 2;
        // The equator ring is emitted twice, once per half, when there is a gap.
        for (int copy = 0; copy < ((ring == rings / 2 && gap > 0.0f) ? 2 : 1); ++copy) {
            float phi = glm::pi<float>() * float(ring) / float(rings);
            float y = r * std::cos(phi);
            float ringR = r * std::sin(phi);
            // For gap 1 the top pole lands at 0.5 + 0.5 = 1 and the bottom one at -1. The second
            // equator copy takes the lower offset, so the strip between the two copies becomes the
            // capsule's straight wall.
            float offset = (upper && copy == 0) ? gap * 0.5f : -gap * 0.5f;
            // The last column repeats the first one's position, so a row holds cols + 1 vertices
            // and the index loop needs no wrap-around.
            for (int c = 0; c <= cols; ++c) {
                float theta = glm::two_pi<float>() * float(c) / float(cols);
                glm::vec3 n{std::sin(theta) * std::sin(phi), std::cos(phi), std::cos(theta) * std::sin(phi)};
                m.vertices.push_back({{ringR * std::sin(theta), y + offset, ringR * std::cos(theta)}, n, glm::vec4(1.0f)});
            }
        }
    }
    // Counted from the vertices because the doubled equator adds a row: 9 for a 16-segment sphere,
    // 10 for the capsule. This relies on the mesh being empty on entry.
    const int rowCount = int(m.vertices.size()) / (cols + 1);
    for (int row = 0; row + 1 < rowCount; ++row)
        for (int c = 0; c < cols; ++c) {
            uint32_t a = uint32_t(row * (cols + 1) + c), b = a + uint32_t(cols + 1);
            m.indices.insert(m.indices.end(), {a, b, a + 1, a + 1, b, b + 1});
        }
}

// Side and caps of a cylinder (top radius rt, bottom radius rb) from y=-0.5 to 0.5.
void BuildTapered(Mesh& m, int segments, float rt, float rb) {
    const int cols = std::max(3, segments);
    const float slope = rb - rt;  // radial change per unit height downwards
    for (int c = 0; c < cols; ++c) {
        float t0 = glm::two_pi<float>() * float(c) / float(cols);
        float t1 = glm::two_pi<float>() * float(c + 1) / float(cols);
        auto dir = [](float t) { return glm::vec3(std::sin(t), 0.0f, std::cos(t)); };
        glm::vec3 d0 = dir(t0), d1 = dir(t1);
        // Tilting the normal by the slope makes it perpendicular to the side. For the cone, slope
        // is 0.5: the side runs (0.5 out, -1 up), and its dot product with (1 out, 0.5 up) is
        // zero.
        glm::vec3 n0 = glm::normalize(d0 + glm::vec3(0, slope, 0)), n1 = glm::normalize(d1 + glm::vec3(0, slope, 0));
        uint32_t base = uint32_t(m.vertices.size());
        m.vertices.push_back({d0 * rb + glm::vec3(0, -0.5f, 0), n0, glm::vec4(1)});
        m.vertices.push_back({d1 * rb + glm::vec3(0, -0.5f, 0), n1, glm::vec4(1)});
        m.vertices.push_back({d1 * rt + glm::vec3(0, 0.5f, 0), n1, glm::vec4(1)});
        m.vertices.push_back({d0 * rt + glm::vec3(0, 0.5f, 0), n0, glm::vec4(1)});
        m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }
    auto cap = [&](float y, float r, float ny) {
        // A cone has no top cap, as its radius there is zero.
        if (r <= 0.0f) return;
        uint32_t centre = uint32_t(m.vertices.size());
        // Caps use their own vertices because their normals point along y, unlike those of the
        // side at the same rim.
        m.vertices.push_back({{0, y, 0}, {0, ny, 0}, glm::vec4(1)});
        for (int c = 0; c <= cols; ++c) {
            float t = glm::two_pi<float>() * float(c) / float(cols);
            m.vertices.push_back({{std::sin(t) * r, y, std::cos(t) * r}, {0, ny, 0}, glm::vec4(1)});
        }
        for (int c = 0; c < cols; ++c) {
            uint32_t a = centre + 1 + uint32_t(c), b = a + 1;
            // Angles advance from +z towards +x, which is counter-clockwise seen from above; the
            // bottom cap swaps a and b to face down.
            if (ny > 0) m.indices.insert(m.indices.end(), {centre, a, b});
            else m.indices.insert(m.indices.end(), {centre, b, a});
        }
    };
    cap(0.5f, rt, 1.0f);
    cap(-0.5f, rb, -1.0f);
}

}  // namespace

const char* Primitives::Name(PrimitiveShape shape) {
    switch (shape) {
        case PrimitiveShape::Box: return "Box";
        case PrimitiveShape::Sphere: return "Sphere";
        case PrimitiveShape::Capsule: return "Capsule";
        case PrimitiveShape::Cylinder: return "Cylinder";
        case PrimitiveShape::Cone: return "Cone";
        case PrimitiveShape::Plane: return "Plane";
    }
    return "Box";
}

bool Primitives::FromName(std::string_view name, PrimitiveShape& out) {
    // The walk needs Plane to stay the last enumerator and the values to run from 0 without holes.
    // On failure, out keeps its old value.
    for (int i = 0; i <= int(PrimitiveShape::Plane); ++i) {
        std::string_view n = Name(PrimitiveShape(i));
        if (n.size() != name.size()) continue;
        bool same = true;
        // The unsigned char cast matters: tolower is undefined for negative values other than EOF,
        // which a non-ASCII char can be.
        for (size_t k = 0; k < n.size() && same; ++k)
            same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(name[k]));
        if (same) {
            out = PrimitiveShape(i);
            return true;
        }
    }
    return false;
}

MeshPtr Primitives::Build(PrimitiveShape shape, int segments) {
    auto m = std::make_shared<Mesh>();
    m->name = Name(shape);
    switch (shape) {
        case PrimitiveShape::Box: BuildBox(*m); break;
        case PrimitiveShape::Sphere: BuildRound(*m, segments, 0.0f); break;
        case PrimitiveShape::Capsule: BuildRound(*m, segments, 1.0f); break;
        case PrimitiveShape::Cylinder: BuildTapered(*m, segments, 0.5f, 0.5f); break;
        case PrimitiveShape::Cone: BuildTapered(*m, segments, 0.0f, 0.5f); break;
        case PrimitiveShape::Plane: BuildPlane(*m); break;
    }
    // Bounds depend on the finished vertices, so this must follow the switch.
    m->UpdateBounds();
    return m;
}

MeshPtr Primitives::Get(PrimitiveShape shape) {
    // One slot per enumerator, indexed by its value: a new shape needs a larger array. Callers
    // share the cached mesh, so editing it would alter it for all of them.
    static std::array<MeshPtr, 6> cache;
    MeshPtr& slot = cache[size_t(shape)];
    if (!slot) slot = Build(shape);
    return slot;
}

}  // namespace engine
