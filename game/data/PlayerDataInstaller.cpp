#include "game/data/PlayerDataInstaller.h"

#include <vector>

#include "engine/assets/Assets.h"
#include "game/data/SaveExtension.h"
#include "game/data/ScriptableTheme.h"
#include "game/framework/Bootstrap.h"

namespace Ostrel {

void PlayerDataInstaller::OnStart() {
    data = HandlePlayerData();
    Bootstrap::itemsToInject.push_back(data);
    saveSubscription = Bootstrap::OnSaveEvent.Subscribe([this] { Save(); });
}

namespace {

// A creature id that no longer resolves reads as absent; in a list of forms
// taken an absent entry means nothing, so it is dropped.
void DropAbsent(const CreatureListPtr& list) {
    if (list) std::erase(*list, nullptr);
}

// The worlds the content holds (0 without content).
int WorldCount() {
    const engine::Assets* assets = engine::Assets::Current();
    if (!assets) return 0;
    int count = 0;
    for (const std::string& id : assets->Ids()) count += assets->Find<ScriptableTheme>(id) != nullptr;
    return count;
}

}  // namespace

std::shared_ptr<PlayerData> PlayerDataInstaller::HandlePlayerData() {
    auto record = std::make_shared<PlayerData>();
    SaveExtension::Override(saveKey, *record, [&] { return record->ResetOutOfRange(WorldCount()); });
    // A text from an older build may hold null lists; the record always has them.
    if (!record->EvolutionProgress) record->EvolutionProgress = std::make_shared<CreatureList>();
    DropAbsent(record->EvolutionProgress);
    if (record->EvolutionSaveFiles)
        for (EvolutionSaveData& slot : *record->EvolutionSaveFiles) {
            if (!slot.UsedCreatures) slot.UsedCreatures = std::make_shared<CreatureList>();
            DropAbsent(slot.UsedCreatures);
        }
    return record;
}

void PlayerDataInstaller::Save() {
    if (data) SaveExtension::Save(*data, saveKey);
}

}  // namespace Ostrel
