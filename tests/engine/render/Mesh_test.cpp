/*
 * Checks the primitive meshes, the baking of several parts into one mesh and the reading of parts
 * from JSON. Geometry is judged from the vertex and index arrays themselves: a cross product of
 * triangle edges gives the face direction, which is compared with the direction away from a point
 * inside the shape. The composite tests take the primitives as their yardstick, so expected
 * triangle counts and vertex offsets come from Primitives::Get and not from fixed numbers. The
 * parsing test reads one good array, then a table of bad ones whose messages are matched as
 * substrings.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/render/CompositeMesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// Here t is the position of the triangle's first entry in the index list, not the triangle's
// number, so callers step it by 3 and keep t + 2 in range. The result is not normalised: its
// length is twice the triangle's area.
glm::vec3 FaceNormal(const Mesh& m, size_t t) {
    const glm::vec3& a = m.vertices[m.indices[t]].position;
    const glm::vec3& b = m.vertices[m.indices[t + 1]].position;
    const glm::vec3& c = m.vertices[m.indices[t + 2]].position;
    return glm::cross(b - a, c - a);
}

// Every triangle of a convex shape around `inside` turns its front away from it.
void ExpectOutwardWinding(const Mesh& m, glm::vec3 inside) {
    // Adding to t keeps the unsigned arithmetic from wrapping on an empty index list, as size() -
    // 2 would.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        glm::vec3 n = FaceNormal(m, t);
        // With almost no area the direction of the cross product is rounding noise, and the sign
        // test below would mean nothing.
        if (glm::length(n) < 1e-7f) continue;  // degenerate pole slivers
        glm::vec3 centroid = (m.vertices[m.indices[t]].position + m.vertices[m.indices[t + 1]].position +
                              m.vertices[m.indices[t + 2]].position) / 3.0f;
        // A failed ASSERT leaves this helper only; the calling test goes on. Dividing by 3 turns
        // the index position into a triangle number.
        ASSERT_GT(glm::dot(n, centroid - inside), 0.0f) << m.name << " triangle " << t / 3;
    }
}

}  // namespace

TEST(Primitives, ShapesHaveTheirSizeNamesAndOutwardFaces) {
    struct Case {
        PrimitiveShape shape;
        const char* name;
        glm::vec3 min, max;
        // An open shape has no inside to measure from, so the plane's faces are tested for
        // pointing up instead.
        bool closed;
    };
    const Case cases[] = {
        {PrimitiveShape::Box, "Box", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveShape::Sphere, "Sphere", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveShape::Capsule, "Capsule", {-0.5f, -1.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, true},
        {PrimitiveShape::Cylinder, "Cylinder", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveShape::Cone, "Cone", glm::vec3(-0.5f), glm::vec3(0.5f), true},
        {PrimitiveShape::Plane, "Plane", {-0.5f, 0.0f, -0.5f}, {0.5f, 0.0f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MeshPtr m = Primitives::Get(c.shape);
        EXPECT_EQ(m->name, c.name);
        EXPECT_EQ(Primitives::Get(c.shape), m) << "the shared mesh is what lets renderers batch";
        ASSERT_GT(m->TriangleCount(), 0u);
        // This has to come before the winding checks, which look up vertices by index without a
        // range check of their own.
        for (uint32_t i : m->indices) ASSERT_LT(i, m->vertices.size());
        for (const MeshVertex& v : m->vertices) EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
        for (int k = 0; k < 3; ++k) {
            EXPECT_NEAR(m->boundsMin[k], c.min[k], 1e-4f);
            EXPECT_NEAR(m->boundsMax[k], c.max[k], 1e-4f);
        }
        // The bounds of the closed shapes are centred on zero, which makes the origin a point
        // inside each of them.
        if (c.closed) ExpectOutwardWinding(*m, glm::vec3(0.0f));
        else
            for (size_t t = 0; t < m->indices.size(); t += 3) EXPECT_GT(FaceNormal(*m, t).y, 0.0f);
    }
}

TEST(Primitives, NamesParseWhateverTheCase) {
    PrimitiveShape s{};
    EXPECT_TRUE(Primitives::FromName("capsule", s));
    EXPECT_EQ(s, PrimitiveShape::Capsule);
    EXPECT_TRUE(Primitives::FromName("CONE", s));
    EXPECT_EQ(s, PrimitiveShape::Cone);
    EXPECT_FALSE(Primitives::FromName("torus", s));
    EXPECT_FALSE(Primitives::FromName("", s));
}

TEST(CompositeMesh, BakesPartsWithTheirPlacesAndColours) {
    // The box is 2 wide and raised by 0.5, so it spans x -1 to 1 and y 0 to 1. The sphere around y
    // 1.5 spans 1 to 2, and its turn about y changes no height. Together they give the bounds
    // expected below.
    std::vector<MeshPart> parts = {
        {PrimitiveShape::Box, {0, 0.5f, 0}, {0, 0, 0}, {2, 1, 1}, {1, 0, 0, 1}},
        {PrimitiveShape::Sphere, {0, 1.5f, 0}, {0, 45, 0}, {1, 1, 1}, {0, 0, 1, 1}},
    };
    MeshPtr m = BuildCompositeMesh("Pig", parts);
    EXPECT_EQ(m->name, "Pig");
    EXPECT_EQ(m->TriangleCount(), Primitives::Get(PrimitiveShape::Box)->TriangleCount() +
                                      Primitives::Get(PrimitiveShape::Sphere)->TriangleCount());
    EXPECT_NEAR(m->boundsMin.x, -1.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMax.x, 1.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMin.y, 0.0f, 1e-4f);
    EXPECT_NEAR(m->boundsMax.y, 2.0f, 1e-4f);
    // Parts are baked in list order, so the box's vertex count is also the index of the sphere's
    // first vertex.
    const size_t boxVerts = Primitives::Get(PrimitiveShape::Box)->vertices.size();
    EXPECT_EQ(m->vertices.front().color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(m->vertices[boxVerts].color, glm::vec4(0, 0, 1, 1));
}

TEST(CompositeMesh, SquashedAndMirroredPartsStayLitAndFacingOut) {
    // A mirrored part would turn inside out if its winding were copied as is;
    // a squashed one would get slanted normals without the inverse transpose.
    MeshPtr m = BuildCompositeMesh("Flat", {{PrimitiveShape::Sphere, {3, 0, 0}, {0, 0, 0}, {-1, 0.25f, 1}, glm::vec4(1)}});
    ExpectOutwardWinding(*m, {3, 0, 0});
    for (const MeshVertex& v : m->vertices) {
        glm::vec3 radial = v.position - glm::vec3(3, 0, 0);
        // On an ellipsoid the outward normal and the line from the centre are less than 90 degrees
        // apart, so their dot product is positive; the small negative limit allows for rounding.
        EXPECT_GT(glm::dot(v.normal, radial), -1e-4f);
        EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4f);
    }
}

TEST(CompositeMesh, ContentPartsAreReadAndBadFieldsNamed) {
    std::vector<MeshPart> parts;
    std::string error;
    auto ok = nlohmann::json::parse(R"([{"shape": "cone", "position": [1, 2, 3], "color": [0.5, 0.5, 0.5]},
                                        {"shape": "Box", "scale": [2, 2, 2], "rotation": [0, 90, 0]}])");
    ASSERT_TRUE(ParseMeshParts(ok, "meshes/hat.json", parts, error)) << error;
    ASSERT_EQ(parts.size(), 2u);
    EXPECT_EQ(parts[0].shape, PrimitiveShape::Cone);
    EXPECT_EQ(parts[0].position, glm::vec3(1, 2, 3));
    // Three numbers are enough for a colour, and the alpha is then 1.
    EXPECT_EQ(parts[0].color, glm::vec4(0.5f, 0.5f, 0.5f, 1.0f));
    EXPECT_EQ(parts[1].scale, glm::vec3(2));

    struct Bad {
        const char* json;
        const char* message;
    };
    const Bad bad[] = {
        {R"({"shape": "box"})", "meshes/hat.json: parts: expected an array"},
        {R"([{"position": [0, 0, 0]}])", "meshes/hat.json: parts[0].shape: missing"},
        {R"([{"shape": "box"}, {"shape": "donut"}])", "meshes/hat.json: parts[1].shape: unknown shape 'donut'"},
        {R"([{"shape": "box", "scale": [1, 2]}])", "meshes/hat.json: parts[0].scale: expected an array of 3 numbers"},
        {R"([{"shape": "box", "color": "red"}])", "meshes/hat.json: parts[0].color: expected an array of 4 numbers"},
        {R"([7])", "meshes/hat.json: parts[0]: expected an object"},
    };
    for (const Bad& b : bad) {
        // Emptied for each case, so that a message left by the one before cannot satisfy the
        // search.
        error.clear();
        EXPECT_FALSE(ParseMeshParts(nlohmann::json::parse(b.json), "meshes/hat.json", parts, error)) << b.json;
        EXPECT_NE(error.find(b.message), std::string::npos) << error;
    }
}
