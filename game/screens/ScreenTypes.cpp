/*
 * Registers the UI component classes with the content system, so that content can name them;
 * repeated calls return at once.
 */
#include "game/screens/ScreenTypes.h"

#include "engine/assets/ContentTypes.h"
#include "game/overlays/WorldButtonUI.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/DeathRecap.h"
#include "game/screens/DefeatedScreenUI.h"
#include "game/screens/FramerateScreenUI.h"
#include "game/screens/MenuScreenUI.h"
#include "game/screens/PauseScreenUI.h"
#include "game/screens/ProgressScreenUI.h"
#include "game/screens/ResultsScreenUI.h"
#include "game/screens/SettingsSystem.h"
#include "game/screens/UiAlphaChannel.h"
#include "game/screens/UiLook.h"
#include "game/screens/UiStyle.h"

namespace Ostrel {

void RegisterScreenTypes() {
    static bool done = false;
    if (done) return;
    // A plain flag without a lock, so two threads must not make the first call together.
    done = true;
    // A new screen class that content refers to has to be added to one of these lists, or its name
    // stays unknown.
    engine::RegisterContent<UiStyle, UiLook, UiAlphaChannel, WorldButtonUI, MenuScreenUI, FramerateScreenUI,
                            DefeatedScreenUI, CompletedScreenUI, ProgressScreenUI, EvolutionCardUI, SettingsScreenUI,
                            ResultsScreenUI,
                            SettingsSystem, DeathRecap>();
    engine::RegisterContent<PauseScreenUI>();
}

}  // namespace Ostrel
