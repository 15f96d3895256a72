#pragma once
#include <glm/glm.hpp>
#include <span>

#include "engine/assets/Asset.h"
#include "engine/render/Material.h"

namespace engine {

inline std::span<const EnumEntry> EnumEntries(Shading) {
    static constexpr EnumEntry entries[] = {{"Flat", 0}, {"Smooth", 1}};
    return entries;
}

// A material as content describes it:
//
//   {"type": "Material", "Colour": "#ffcc33", "Shading": "Smooth", "Emissive": [0.2, 0.1, 0]}
//
// "Creature": true lights it as a creature (Material::creature).
//
// One shared Material per asset, so every renderer that names the asset draws
// in the same batch (per mesh). Its name is the file's name.
class MaterialAsset : public Asset {
public:
    glm::vec4 Colour{1.0f};
    Shading ShadingMode = Shading::Flat;
    glm::vec3 Emissive{0.0f};
    bool Unlit = false;
    bool VertexColors = true;
    bool Creature = false;

    void Fields(FieldVisitor& v) override {
        v.Colour("Colour", Colour);
        v.Field("Shading", ShadingMode);
        v.Field("Emissive", Emissive);
        v.Field("Unlit", Unlit);
        v.Field("VertexColors", VertexColors);
        v.Field("Creature", Creature);
    }

    // The material; null when the file was broken.
    const MaterialPtr& Get() const { return material; }

protected:
    void Load(const Json& json, AssetLoader& loader) override;

private:
    MaterialPtr material;
};

}  // namespace engine
