#pragma once
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/UIManager.h"

namespace Ostrel {

// A system that owns one screen. Its start step (order 0: after the screen
// manager's, before Bootstrap's) takes the screen of class TScreen from the
// screen manager and throws when the scene has none. A derived class that needs its own OnStart
// calls this one first.
template <class TScreen>
class GameSystemWithScreen : public GameSystem {
public:
    void OnStart() override { screen = UIManager::GetUIScreen<TScreen>(); }
    const std::type_info* ScreenClass() const override { return &typeid(TScreen); }

protected:
    engine::Ref<TScreen> screen;
};

}  // namespace Ostrel
