#pragma once
#include <string_view>

#include "engine/assets/Assets.h"
#include "game/data/ScriptableCreature.h"
#include "game/data/ScriptableTheme.h"
#include "game/framework/Bootstrap.h"
#include "game/framework/UIManager.h"
#include "game/screens/CompletedScreenUI.h"
#include "game/screens/MenuScreenUI.h"
#include "game/screens/ProgressScreenUI.h"
#include "game/shared/ResetSystem.h"

namespace testing_support {

// Puts the running game scene (over the test content) on one of its screens
// as a player would see it: "menu" (the world list with an open, an
// unlocking and a locked world, settings and frame rate), "gameplay" (the
// progress bar part way), "defeated", "completed" (its button on the way).
// Returns the seconds to wait until the screen has settled, or -1 for an
// unknown name. Shared by the layout tests and the screenshot tool.
inline float ShowcaseScreen(std::string_view screen, const engine::Assets& assets) {
    using namespace Ostrel;
    if (screen == "menu") {
        UIManager::OpenScreen(EGamestate::Menu);
        UIManager::OpenScreenAdditionaly(EGamestate::Settings);
        UIManager::OpenScreenAdditionaly(EGamestate::FrameRate);
        auto* meadow = assets.Find<ScriptableTheme>("worlds/meadow");
        auto* tundra = assets.Find<ScriptableTheme>("worlds/tundra");
        UIManager::GetUIScreen<MenuScreenUI>()->Initialize({meadow, tundra, meadow}, 0, 1, 2);
        return 0.0f;
    }
    if (screen == "gameplay") {
        auto* bar = UIManager::GetUIScreen<ProgressScreenUI>();
        bar->InitializeProgressBar(assets.Find<ScriptableCreature>("creatures/fox"));
        bar->UpdateProgressBar(0.62f, true);
        return 0.0f;
    }
    if (screen == "defeated") {
        ResetSystem::i->ResetDeath();
        return 0.0f;
    }
    if (screen == "completed") {
        UIManager::OpenScreen(EGamestate::Completed);
        UIManager::GetUIScreen<CompletedScreenUI>()->ActivateRestartButton(false);
        return CompletedScreenUI::kButtonDelaySeconds + 1.0f;
    }
    return -1.0f;
}

inline constexpr const char* kShowcaseScreens = "menu, gameplay, defeated, completed";

}  // namespace testing_support
