/*
 * Registers asset classes and finds them by name or by C++ class, all through the table that
 * TableOf<AssetType>() returns.
 */
#include "engine/assets/Asset.h"

#include "engine/assets/TypeTable.h"

namespace engine {

void AssetTypes::Add(AssetType type) { TableOf<AssetType>().Add(std::move(type), "Asset type"); }
const AssetType* AssetTypes::Find(std::string_view name) { return TableOf<AssetType>().Find(name); }
const AssetType* AssetTypes::Find(std::type_index cls) { return TableOf<AssetType>().Find(cls); }
std::vector<std::string> AssetTypes::Names() { return TableOf<AssetType>().Names(); }

// A registered name wins; the fallbacks are worded to fit into a message.
std::string AssetTypes::NameOf(std::type_index cls) {
    if (const AssetType* t = Find(cls)) return t->name;
    if (cls == typeid(Asset)) return "asset";
    return "object of the field's class";
}

}  // namespace engine
