/*
 * Forwards registration and lookup to one table of component types, and answers questions about a
 * live component from it. Each such question first resolves the component's run-time class through
 * Of, so a component held by a base reference is looked up as its actual class. An unregistered
 * class gets a fallback: its C++ name, false or -1.
 */
#include "engine/assets/ComponentRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/assets/TypeTable.h"

namespace engine {

void ComponentRegistry::Add(ComponentType type) { TableOf<ComponentType>().Add(std::move(type), "Component"); }
const ComponentType* ComponentRegistry::Find(std::string_view name) { return TableOf<ComponentType>().Find(name); }
const ComponentType* ComponentRegistry::Find(std::type_index cls) { return TableOf<ComponentType>().Find(cls); }
std::vector<std::string> ComponentRegistry::Names() { return TableOf<ComponentType>().Names(); }

std::string ComponentRegistry::NameOf(const Component& c) {
    if (const ComponentType* t = Of(c)) return t->name;
    const char* mangled = typeid(c).name();
    int status = 0;
    // __cxa_demangle returns memory from malloc, so the owner must release it with std::free, not
    // delete.
    std::unique_ptr<char, void (*)(void*)> plain(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    return status == 0 && plain ? std::string(plain.get()) : std::string(mangled);
}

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
