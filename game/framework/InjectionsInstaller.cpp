/*
 * Waits for Bootstrap's pre-start event, then offers the shared objects to every registered
 * system. Bootstrap's items go first and additionalInjections after them, so where a field accepts
 * both, the additional asset is the one that stays.
 */
#include "game/framework/InjectionsInstaller.h"

#include "game/framework/Bootstrap.h"

namespace Ostrel {

void InjectionsInstaller::OnStart() {
    preStart = Bootstrap::OnGamePreStartEvent.Subscribe([this] { Process(); });
}

void InjectionsInstaller::Process() {
    std::vector<engine::Reflected*> injections;
    for (auto& item : Bootstrap::itemsToInject) injections.push_back(item.get());
    for (engine::Asset* asset : additionalInjections) injections.push_back(asset);
    Inject(Bootstrap::systems.Values(), injections);
}

void InjectionsInstaller::Inject(const std::vector<GameSystem*>& systems,
                                 const std::vector<engine::Reflected*>& injections) {
    if (injections.empty()) return;
    Process(systems, injections);
}

void InjectionsInstaller::Process(const std::vector<GameSystem*>& systems,
                                  const std::vector<engine::Reflected*>& injections) {
    // Fields is virtual, so pointer fields declared by a derived system are visited too.
    for (GameSystem* system : systems)
        engine::InjectFields([system](engine::FieldVisitor& v) { system->Fields(v); }, injections);
}

}  // namespace Ostrel
