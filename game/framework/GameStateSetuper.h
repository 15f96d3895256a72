#pragma once
#include <vector>

#include "engine/assets/Reflection.h"
#include "engine/scene/Component.h"
#include "game/framework/EGamestate.h"

namespace Ostrel {

// Authoring of one game state: its key, transitions, substates and extra
// screens. The state's systems sit on the direct children of this node, one
// system per child, in child order. Content writes the key as "Type" (a
// component entry's "type" names its class).
class GameStateSetuper : public engine::Component {
public:
    EGamestate type = EGamestate::Menu;
    bool isRestarting = false;
    bool useAdditionalScreens = false;
    bool useAdditionalStates = false;
    std::vector<EGamestate> allowedTransitions;
    std::vector<EGamestate> additionalStatesInTheBegining;
    std::vector<EGamestate> additionalStatesInTheEnd;
    std::vector<EGamestate> additionalScreens;

    void Fields(engine::FieldVisitor& v) {
        v.Field("Type", type);
        v.Field("isRestarting", isRestarting);
        v.Field("useAdditionalScreens", useAdditionalScreens);
        v.Field("useAdditionalStates", useAdditionalStates);
        v.Field("allowedTransitions", allowedTransitions);
        v.Field("additionalStatesInTheBegining", additionalStatesInTheBegining);
        v.Field("additionalStatesInTheEnd", additionalStatesInTheEnd);
        v.Field("additionalScreens", additionalScreens);
    }

    EGamestate Type() const { return type; }
    bool IsRestarting() const { return isRestarting; }
    bool UseAdditionalScreens() const { return useAdditionalScreens; }
    bool UseAdditionalStates() const { return useAdditionalStates; }
    const std::vector<EGamestate>& AllowedTransitions() const { return allowedTransitions; }
    const std::vector<EGamestate>& AdditionalStatesInTheBegining() const { return additionalStatesInTheBegining; }
    const std::vector<EGamestate>& AdditionalStatesInTheEnd() const { return additionalStatesInTheEnd; }
    const std::vector<EGamestate>& AdditionalScreens() const { return additionalScreens; }
};

}  // namespace Ostrel
