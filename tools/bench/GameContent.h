#pragma once
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "game/app/GameModule.h"

namespace bench {

// The game's content folder, loaded once with the game's classes and kept
// like the game's own registry (Bootstrap's injection list keeps pointing at
// its configuration asset across scenes).
inline engine::Assets& GameContent() {
    static engine::Assets* assets = [] {
        engine::Log::SetQuiet(true);
        Ostrel::RegisterGame();
        auto* a = new engine::Assets(engine::Assets::DefaultContentRoot());
        a->LoadContent();
        return a;
    }();
    return *assets;
}

}  // namespace bench
