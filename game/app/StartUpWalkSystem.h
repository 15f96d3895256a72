#pragma once
#include "game/framework/Bootstrap.h"
#include "game/framework/GameSystem.h"

namespace Ostrel {

// Stands in for the menu's start paths until the menu system exists: on the
// menu's first frame it enters Loading and then Gameplay at once, the way the
// first launch does. Remove it from the Menu setup when MenuSystem arrives.
//
// It waits for its first update rather than changing inside OnInit: a change
// from inside the menu's OnInit resumes the menu's activation afterwards, so
// the menu's overlay substates would open their screens over Gameplay.
class StartUpWalkSystem : public GameSystem, public IUpdating {
public:
    void OnUpdate() override {
        if (done) return;
        done = true;
        Bootstrap::ChangeGameState(EGamestate::Loading);
        Bootstrap::ChangeGameState(EGamestate::Gameplay);
    }

private:
    bool done = false;
};

}  // namespace Ostrel
