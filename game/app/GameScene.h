#pragma once
#include "engine/assets/Assets.h"
#include "engine/scene/Scene.h"

namespace Ostrel {

// The content id of the game scene's layout (content/scenes/game.json).
inline constexpr const char* kGameSceneLayout = "scenes/game";

// Registers the game scene as build index 0, and the component classes its
// layout names that no other module registers. See game/app/README.md.
void RegisterGameScene();
// Whether `assets` holds the layout and it is soundly wired (see
// FindLayoutProblems); otherwise logs every problem and a summary line.
bool CheckGameScene(const engine::Assets& assets);
// Builds the layout's roots from the current content; without the layout it
// reports the missing id and builds nothing.
void BuildGameScene(engine::Scene& scene);

}  // namespace Ostrel
