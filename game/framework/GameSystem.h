#pragma once
#include "engine/scene/Component.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// The shared records every system receives; defined with the game's data.
class PlayerData;
class GameConfig;
class GameData;

// Base of every system. A system is found only on a direct, active child of a
// state setup (GameStateSetuper); the game state, not the engine, calls its
// capabilities (IIniting, IUpdating, ...). The three shared records are
// written by injection before any OnInit runs.
class GameSystem : public engine::Component {
protected:
    PlayerData* player = nullptr;
    GameConfig* config = nullptr;
    GameData* game = nullptr;

    friend class InjectionsInstaller;
};

}  // namespace Ostrel
