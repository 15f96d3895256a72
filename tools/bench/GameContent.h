#pragma once
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/app/GameModule.h"

namespace bench {

// The game's content, loaded by each benchmark for itself and current only
// while that benchmark runs, so nothing of one benchmark reaches the next.
struct GameContent {
    engine::Assets* previous = engine::Assets::Current();
    engine::Assets assets{engine::Assets::DefaultContentRoot()};
    bool loaded = false;
    GameContent() {
        engine::Log::SetQuiet(true);
        Ostrel::RegisterGame();
        loaded = assets.LoadContent();
        engine::Assets::SetCurrent(&assets);
    }
    ~GameContent() { engine::Assets::SetCurrent(previous); }
};

}  // namespace bench
