#pragma once
#include "engine/assets/Template.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class ScriptableStage;

// The map tutorial: a pulsing hand over one icon, shown once, after one stage.
class TutorMapSystem : public GameSystem, public IIniting {
public:
    const engine::Template* handTemplate = nullptr;
    ScriptableStage* tutorStage = nullptr;
    int stageHandIndex = 1;
    int stageHandIconIndex = 1;

    void Fields(engine::FieldVisitor& v) override;
    void OnInit() override;
    void CloseTutor();
    engine::Node* Hand() const { return handObj.Get(); }

private:
    engine::Ref<engine::Node> handObj;
    engine::Subscription closeListener;
};

}  // namespace Ostrel
