#include "game/framework/SystemTable.h"

#include <stdexcept>
#include <string>

namespace Ostrel {

void SystemTable::Add(GameSystem* system) {
    std::type_index cls(typeid(*system));
    if (Has(cls))
        throw std::logic_error(std::string("A second system of class ") + cls.name() +
                               " was found under the state setups; each system class may appear once");
    entries.emplace_back(cls, engine::Ref<GameSystem>(system));
}

bool SystemTable::Has(std::type_index cls) const {
    for (auto& [c, ref] : entries)
        if (c == cls) return true;
    return false;
}

GameSystem* SystemTable::Get(std::type_index cls) const {
    for (auto& [c, ref] : entries)
        if (c == cls && ref) return ref.Get();
    throw std::out_of_range(std::string("No system of class ") + cls.name() + " is registered");
}

std::vector<GameSystem*> SystemTable::Values() const {
    std::vector<GameSystem*> out;
    for (auto& [c, ref] : entries)
        if (ref) out.push_back(ref.Get());
    return out;
}

}  // namespace Ostrel
