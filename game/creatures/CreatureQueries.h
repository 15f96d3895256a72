#pragma once
#include "engine/scene/Node.h"
#include "game/framework/EGamestate.h"

namespace Ostrel {

// Whether the game is in state `type`; false before any state is current
// (a creature built outside a running game, e.g. a menu backdrop or a tool).
bool IsGameState(EGamestate type);
// The player's creature root of this run (the run record's PlayerTransform,
// set by the player loader), or nullptr while no player has been spawned.
engine::Node* PlayerCreature();

}  // namespace Ostrel
