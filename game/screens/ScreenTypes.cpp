#include "game/screens/ScreenTypes.h"

#include "engine/assets/Asset.h"
#include "engine/assets/ComponentRegistry.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/screens/FramerateScreenUI.h"
#include "game/screens/MenuScreenUI.h"
#include "game/screens/ProgressScreenUI.h"
#include "game/screens/SettingsSystem.h"
#include "game/screens/UiAlphaChannel.h"
#include "game/screens/UiLook.h"
#include "game/screens/UiStyle.h"
#include "game/world/Fading.h"

namespace Ostrel {

void RegisterScreenTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    using engine::ComponentRegistry;
    engine::AssetTypes::Register<UiStyle>("UiStyle");
    ComponentRegistry::Register<UiLook>("UiLook");
    ComponentRegistry::Register<UiAlphaChannel>("UiAlphaChannel");
    ComponentRegistry::Register<Fading>("Fading");
    ComponentRegistry::Register<WorldButtonUI>("WorldButtonUI");
    ComponentRegistry::Register<MenuScreenUI>("MenuScreenUI");
    ComponentRegistry::Register<FramerateScreenUI>("FramerateScreenUI");
    ComponentRegistry::Register<DefeatedScreenUI>("DefeatedScreenUI");
    ComponentRegistry::Register<CompletedScreenUI>("CompletedScreenUI");
    ComponentRegistry::Register<ProgressScreenUI>("ProgressScreenUI");
    ComponentRegistry::Register<EvolutionCardUI>("EvolutionCardUI");
    ComponentRegistry::Register<SettingsScreenUI>("SettingsScreenUI");
    ComponentRegistry::Register<SettingsSystem>("SettingsSystem");
}

}  // namespace Ostrel
