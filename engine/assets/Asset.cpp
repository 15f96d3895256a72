#include "engine/assets/Asset.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<AssetType>, std::less<>> byName;
    std::map<std::type_index, const AssetType*> byClass;
};
Tables& Registry() {
    static Tables tables;
    return tables;
}
}  // namespace

void AssetTypes::Add(AssetType type) {
    Tables& t = Registry();
    auto it = t.byName.find(type.name);
    if (it != t.byName.end()) {
        if (it->second->cls != type.cls)
            Log::Error(Format("Asset type name '{0}' is already registered for another class", type.name));
        return;
    }
    auto owned = std::make_unique<AssetType>(std::move(type));
    t.byClass.emplace(owned->cls, owned.get());
    t.byName.emplace(owned->name, std::move(owned));
}

const AssetType* AssetTypes::Find(std::string_view name) {
    auto& m = Registry().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second.get();
}

const AssetType* AssetTypes::Find(std::type_index cls) {
    auto& m = Registry().byClass;
    auto it = m.find(cls);
    return it == m.end() ? nullptr : it->second;
}

std::string AssetTypes::NameOf(std::type_index cls) {
    if (const AssetType* t = Find(cls)) return t->name;
    if (cls == typeid(Asset)) return "asset";
    return "object of the field's class";
}

}  // namespace engine
