#pragma once
#include <memory>

#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/framework/PlayerData.h"

namespace Ostrel {

// Loads the player record when the scene starts, hands it to Bootstrap for
// injection into every system, and writes it back on every Bootstrap::SaveGame.
// Nothing else in the game touches the preference store.
class PlayerDataInstaller : public engine::Component {
public:
    static constexpr const char* saveKey = "saveKey";

    // The record of this scene load (shared with the injection list).
    std::shared_ptr<PlayerData> data;

    int ExecutionOrder() const override { return 10; }
    void OnStart() override;

    // A new record with its defaults, overwritten from the stored text.
    std::shared_ptr<PlayerData> HandlePlayerData();
    void Save();

private:
    engine::Subscription saveSubscription;
};

}  // namespace Ostrel
