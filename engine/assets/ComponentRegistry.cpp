#include "engine/assets/ComponentRegistry.h"

#include "engine/assets/TypeTable.h"

namespace engine {

void ComponentRegistry::Add(ComponentType type) { TableOf<ComponentType>().Add(std::move(type), "Component"); }
const ComponentType* ComponentRegistry::Find(std::string_view name) { return TableOf<ComponentType>().Find(name); }
const ComponentType* ComponentRegistry::Find(std::type_index cls) { return TableOf<ComponentType>().Find(cls); }
std::vector<std::string> ComponentRegistry::Names() { return TableOf<ComponentType>().Names(); }

bool ComponentRegistry::VisitFields(Component& c, FieldVisitor& v) {
    const ComponentType* type = Of(c);
    if (!type) return false;
    type->fields(c, v);
    return true;
}

int ComponentRegistry::Inject(Component& c, std::span<Reflected* const> objects) {
    const ComponentType* type = Of(c);
    if (!type) return -1;
    return InjectFields([&](FieldVisitor& v) { type->fields(c, v); }, objects);
}

}  // namespace engine
