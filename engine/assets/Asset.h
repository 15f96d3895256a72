#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/assets/ContentName.h"
#include "engine/assets/FieldJson.h"
#include "engine/assets/Reflection.h"

namespace engine {

// Base of content assets: designer-made records read from JSON files under
// the content root. An asset's stable id is its path under the root without
// the extension ("stages/meadow_2"). Assets are owned by the Assets registry
// and stay loaded for its whole life, so a plain pointer field refers to one.
class AssetLoader;

class Asset : public Reflected {
public:
    const std::string& Id() const { return id; }
    // The name its file gives as "type" ("ScriptableStage").
    const std::string& TypeName() const { return typeName; }

protected:
    // Reads the asset from the JSON object of its file, after every asset of
    // the load exists (so references to any of them resolve, cycles included).
    // The default reads the members into Fields; unknown members are errors.
    virtual void Load(const Json& json, AssetLoader& loader);

private:
    friend class Assets;
    std::string id;
    std::string typeName;
};

struct AssetType {
    std::string name;
    std::type_index cls = typeid(void);
    std::unique_ptr<Asset> (*make)() = nullptr;
};

// Asset classes by the "type" name their files give. The code that defines a
// class registers it once per process, before content loads, by the name the
// class gives (ContentName.h):
//
//     engine::RegisterContent<ScriptableStage>();   // ContentTypes.h
class AssetTypes {
public:
    template <class T>
    static void Register() {
        Register<T>(std::string(ContentNameOf<T>()));
    }
    // Under a name of the caller's choice.
    template <class T>
    static void Register(std::string name) {
        static_assert(std::is_base_of_v<Asset, T>);
        Add(AssetType{std::move(name), typeid(T), []() -> std::unique_ptr<Asset> { return std::make_unique<T>(); }});
    }
    static const AssetType* Find(std::string_view name);
    static const AssetType* Find(std::type_index cls);
    static std::vector<std::string> Names();
    // "ScriptableStage" for a registered class, "Template", or a generic word.
    static std::string NameOf(std::type_index cls);

private:
    static void Add(AssetType type);
};

}  // namespace engine
