#include "game/creatures/CreatureQueries.h"

#include "game/framework/GameData.h"
#include "game/framework/Bootstrap.h"

namespace Ostrel {

bool IsGameState(EGamestate type) { return Bootstrap::currentState && Bootstrap::currentState->Type() == type; }

engine::Node* PlayerCreature() {
    // The newest run record is the last one injected.
    auto& items = Bootstrap::itemsToInject;
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (auto* game = dynamic_cast<GameData*>(it->get())) return game->PlayerTransform.Get();
    return nullptr;
}

}  // namespace Ostrel
