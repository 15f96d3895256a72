#pragma once
#include "engine/assets/Assets.h"
#include "game/app/GameModule.h"

namespace testing_support {

// The game's own content (content/), loaded once and kept like the game's
// registry: Bootstrap's injection list keeps pointing at its configuration
// asset across scene loads, so it must outlive every scene of the binary.
inline engine::Assets& GameContent() {
    static engine::Assets* assets = [] {
        Ostrel::RegisterGame();
        auto* a = new engine::Assets(engine::Assets::DefaultContentRoot());
        a->LoadContent();
        return a;
    }();
    return *assets;
}

}  // namespace testing_support
