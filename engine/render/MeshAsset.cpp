#include "engine/render/MeshAsset.h"

#include "engine/assets/Assets.h"
#include "engine/core/Log.h"

namespace engine {

void MeshAsset::Load(const Json& json, AssetLoader& loader) {
    const int before = loader.errorCount;
    Asset::Load(json, loader);
    if (Parts.empty()) loader.Error("/Parts", "a mesh needs at least one part");
    // Nested records let unknown members pass; in a part they are typos ("colour").
    MeshPart probe;
    FieldList known;
    probe.Fields(known);
    auto parts = json.find("Parts");
    if (parts != json.end() && parts->is_array())
        for (size_t i = 0; i < parts->size(); ++i) {
            if (!(*parts)[i].is_object()) continue;
            for (const auto& item : (*parts)[i].items()) {
                bool found = false;
                for (const FieldList::Entry& e : known.entries) found = found || e.name == item.key();
                if (!found)
                    loader.Error("/Parts/" + std::to_string(i) + "/" + item.key(),
                                 Format("unknown field \"{0}\" (a part has shape, position, rotation, scale, color, segments)",
                                        item.key()));
            }
        }
    for (size_t i = 0; i < Parts.size(); ++i)
        if (Parts[i].segments < 3 || Parts[i].segments > 64)
            loader.Error("/Parts/" + std::to_string(i) + "/segments",
                         Format("expected 3 to 64 sides, got {0}", Parts[i].segments));
    if (loader.errorCount != before) return;
    if (Name.empty()) Name = Id().substr(Id().find_last_of('/') + 1);
    mesh = BuildCompositeMesh(Name, Parts);
}

}  // namespace engine
