#pragma once
#include <span>
#include <string>
#include <string_view>

#include "engine/assets/Reflection.h"
#include "engine/render/Mesh.h"

namespace engine {

// The shapes every generated model is built from. Sizes at scale 1:
//   Box       1 x 1 x 1, centred
//   Sphere    diameter 1, centred
//   Capsule   diameter 1, height 2 along y, centred (as capsule colliders)
//   Cylinder  diameter 1, height 1 along y, centred
//   Cone      base diameter 1 at y = -0.5, tip at y = +0.5
//   Plane     1 x 1 in x/z at y = 0, facing +y
enum class PrimitiveShape { Box, Sphere, Capsule, Cylinder, Cone, Plane };
// Content names the shapes "Box", "Sphere", ... (mesh assets).
inline std::span<const EnumEntry> EnumEntries(PrimitiveShape) {
    static constexpr EnumEntry entries[] = {{"Box", 0},      {"Sphere", 1}, {"Capsule", 2},
                                            {"Cylinder", 3}, {"Cone", 4},   {"Plane", 5}};
    return entries;
}

class Primitives {
public:
    // The shared mesh of a shape, named after it ("Box", "Sphere", ...).
    // Every call returns the same mesh, so renderers of one shape batch.
    static MeshPtr Get(PrimitiveShape shape);
    // A fresh mesh; `segments` is the number of sides of round shapes.
    static MeshPtr Build(PrimitiveShape shape, int segments = 16);

    static const char* Name(PrimitiveShape shape);
    // Parses "box", "Sphere", ...; false when the name is unknown.
    static bool FromName(std::string_view name, PrimitiveShape& out);
};

}  // namespace engine
