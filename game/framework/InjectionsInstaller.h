#pragma once
#include <vector>

#include "engine/assets/Asset.h"
#include "engine/core/Event.h"
#include "engine/scene/Component.h"
#include "game/framework/GameSystem.h"

namespace Ostrel {

// Writes the shared objects into the systems just before the first state is
// activated: Bootstrap's itemsToInject in order, then additionalInjections.
// Each pointer field a system declares ends up holding the last of those
// objects whose class the field's type accepts (same class, a base class);
// a field that accepts none keeps its value.
class InjectionsInstaller : public engine::Component {
public:
    std::vector<engine::Asset*> additionalInjections;

    int ExecutionOrder() const override { return 100; }
    // Subscribes Process to Bootstrap's pre-start event.
    void OnStart() override;
    void Fields(engine::FieldVisitor& v) { v.Field("additionalInjections", additionalInjections); }

    // Injects into every registered system, in registration order.
    void Process();
    // The same rule for any systems and objects; nothing happens without objects.
    static void Inject(const std::vector<GameSystem*>& systems, const std::vector<engine::Reflected*>& injections);

private:
    static void Process(const std::vector<GameSystem*>& systems, const std::vector<engine::Reflected*>& injections);
    engine::Subscription preStart;
};

}  // namespace Ostrel
