/*
 * Names the three shared record pointers to a field visitor, which is how injection reaches and
 * fills them.
 */
#include "game/framework/GameSystem.h"

#include "game/framework/GameConfig.h"
#include "game/framework/GameData.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

void GameSystem::Fields(engine::FieldVisitor& v) {
    v.Field("player", player);
    v.Field("config", config);
    v.Field("game", game);
}

}  // namespace Ostrel
