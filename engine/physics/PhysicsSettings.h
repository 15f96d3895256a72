#pragma once
#include <cstdint>
#include <glm/glm.hpp>
#include <string_view>
#include <vector>

#include "engine/assets/Asset.h"

namespace engine {

class PhysicsWorld;

// One row of the layer collision matrix as content writes it: the layers that
// `layer` meets. Layers without a row meet every layer that does not leave
// them out in its own row.
struct LayerRow {
    int layer = 0;
    std::vector<int> meets;

    void Fields(FieldVisitor& v) {
        v.Field("layer", layer);
        v.Field("meets", meets);
    }
};

// The scene's physics settings, a content asset (`config/physics`):
//
//   {"type": "PhysicsSettings", "gravity": [0, -9.81, 0],
//    "layers": [{"layer": 18, "meets": [0, 8, 9]}, {"layer": 9, "meets": [9, 18]}]}
//
// The matrix is symmetric, so two rows must agree on the pair of layers they
// both name; a disagreement, a layer outside 0..31 or a second row for a layer
// is a content error naming the row.
class PhysicsSettings : public Asset {
public:
    static constexpr std::string_view kId = "config/physics";

    glm::vec3 gravity{0.0f, -9.81f, 0.0f};
    std::vector<LayerRow> layers;

    void Fields(FieldVisitor& v) override {
        v.Field("gravity", gravity);
        v.Field("layers", layers);
    }

    // Which layers `layer` meets, as read (every layer before loading).
    uint32_t CollisionMask(int layer) const { return masks[layer & 31]; }
    // Sets the world's gravity and its whole layer matrix.
    void ApplyTo(PhysicsWorld& world) const;

protected:
    void Load(const Json& json, AssetLoader& loader) override;

private:
    uint32_t masks[32] = {
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
        ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u, ~0u,
    };
};

}  // namespace engine
