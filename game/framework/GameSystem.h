#pragma once
#include <typeinfo>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

// The shared records every system receives (their headers sit beside this one).
class PlayerData;
class GameConfig;
class GameData;

// Base of every system. A system is found only on a direct, active child of a
// state setup (GameStateSetuper); the game state, not the engine, calls its
// capabilities (IIniting, IUpdating, ...). The three shared records are
// written by injection before any OnInit runs.
//
// Fields declares the system's reflected fields; a system with fields of its
// own overrides it and calls GameSystem::Fields first. Injection writes every
// pointer field declared there whose type accepts a shared object.
class GameSystem : public engine::Component {
public:
    virtual void Fields(engine::FieldVisitor& v);
    // The screen class the system takes from the screen manager, if any.
    virtual const std::type_info* ScreenClass() const { return nullptr; }

protected:
    PlayerData* player = nullptr;
    GameConfig* config = nullptr;
    GameData* game = nullptr;

    friend class InjectionsInstaller;
};

}  // namespace Ostrel
