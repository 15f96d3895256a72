#include "engine/assets/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"

namespace engine {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
    std::map<std::type_index, const ComponentType*> byClass;
};
Tables& Registry() {
    static Tables tables;
    return tables;
}
}  // namespace

void ComponentRegistry::Add(ComponentType type) {
    Tables& t = Registry();
    auto it = t.byName.find(type.name);
    if (it != t.byName.end()) {
        if (it->second->cls != type.cls)
            Log::Error(Format("Component name '{0}' is already registered for another class", type.name));
        return;
    }
    auto owned = std::make_unique<ComponentType>(std::move(type));
    t.byClass.emplace(owned->cls, owned.get());
    t.byName.emplace(owned->name, std::move(owned));
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
    Tables& t = Registry();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index cls) {
    Tables& t = Registry();
    auto it = t.byClass.find(cls);
    return it == t.byClass.end() ? nullptr : it->second;
}

bool ComponentRegistry::VisitFields(Component& c, FieldVisitor& v) {
    const ComponentType* type = Of(c);
    if (!type) return false;
    type->fields(c, v);
    return true;
}

std::vector<std::string> ComponentRegistry::Names() {
    std::vector<std::string> out;
    for (auto& [name, type] : Registry().byName) out.push_back(name);
    return out;
}

}  // namespace engine
