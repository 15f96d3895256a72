#pragma once
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/Log.h"

namespace engine {

// Registered classes by the name content uses for them and by C++ class: the
// one table behind AssetTypes and ComponentRegistry. `Type` has `name` and
// `cls` members. Registering a name again for the same class changes nothing;
// for another class it is refused with an error line (the first one stays).
template <class Type>
class TypeTable {
public:
    // `what` begins the refusal line: "Asset type", "Component".
    void Add(Type type, const char* what) {
        auto it = byName.find(type.name);
        if (it != byName.end()) {
            if (it->second->cls != type.cls)
                Log::Error(Format("{0} name '{1}' is already registered for another class", what, type.name));
            return;
        }
        auto owned = std::make_unique<Type>(std::move(type));
        byClass.emplace(owned->cls, owned.get());
        byName.emplace(owned->name, std::move(owned));
    }
    const Type* Find(std::string_view name) const {
        auto it = byName.find(name);
        return it == byName.end() ? nullptr : it->second.get();
    }
    const Type* Find(std::type_index cls) const {
        auto it = byClass.find(cls);
        return it == byClass.end() ? nullptr : it->second;
    }
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (auto& [name, type] : byName) out.push_back(name);
        return out;
    }

private:
    std::map<std::string, std::unique_ptr<Type>, std::less<>> byName;
    std::map<std::type_index, const Type*> byClass;
};

// The one table of a kind of type in the process.
template <class Type>
TypeTable<Type>& TableOf() {
    static TypeTable<Type> table;
    return table;
}

}  // namespace engine
