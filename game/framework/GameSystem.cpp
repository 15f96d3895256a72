#include "game/framework/GameSystem.h"

#include "game/data/GameConfig.h"
#include "game/data/GameData.h"
#include "game/data/PlayerData.h"

namespace Ostrel {

void GameSystem::Fields(engine::FieldVisitor& v) {
    v.Field("player", player);
    v.Field("config", config);
    v.Field("game", game);
}

}  // namespace Ostrel
