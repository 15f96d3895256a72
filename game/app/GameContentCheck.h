#pragma once
#include "engine/assets/Assets.h"

namespace Ostrel {

// What the game checks in loaded content before its first frame (and on
// --validate), beyond what loading itself refuses: the game scene's wiring
// (CheckGameScene; left out for a demo, which builds its own scene) and every
// creature template against the creature contract. Logs one line per problem,
// naming the file and node, and a summary line per kind; true when clean.
bool CheckGameContent(const engine::Assets& assets, bool withGameScene);

}  // namespace Ostrel
