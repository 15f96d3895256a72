#pragma once
// Registering content classes: one line per class, the name taken from the
// class (ContentName.h). Components go to ComponentRegistry, assets to
// AssetTypes:
//
//     engine::RegisterContent<ScriptableStage>();
//     engine::RegisterContent<HealthComponent>();
//
// Registering a class again changes nothing.
#include <type_traits>

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"

namespace engine {

template <class... T>
void RegisterContent() {
    auto one = []<class C>() {
        static_assert(std::is_base_of_v<Component, C> || std::is_base_of_v<Asset, C>,
                      "content classes are components or assets");
        if constexpr (std::is_base_of_v<Component, C>) ComponentRegistry::Register<C>();
        else AssetTypes::Register<C>();
    };
    (one.template operator()<T>(), ...);
}

}  // namespace engine
