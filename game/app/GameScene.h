#pragma once
#include "engine/scene/Scene.h"

namespace Ostrel {

// Registers the game scene as build index 0 (and the configuration asset
// type it refers to). See game/app/README.md for its composition.
void RegisterGameScene();
void BuildGameScene(engine::Scene& scene);

}  // namespace Ostrel
