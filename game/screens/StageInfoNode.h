#pragma once
#include "engine/scene/Component.h"

namespace Ostrel {

class ScriptableStage;

// A node that shows one stage's creature forms (the evolution map's column);
// the results screen lists stages through it.
class StageInfoNode : public engine::Component {
public:
    virtual void LoadStageInfo(ScriptableStage* stageData) = 0;
};

}  // namespace Ostrel
