#pragma once
#include <string>

#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "engine/ui/Text.h"
#include "game/creatures/BodyComponent.h"

namespace Ostrel {

class LevelComponent;

// The root of one level label: "<level + 1> LVL" over its creature, rewritten
// shortly after each level change.
class LeveltextComponent : public BodyComponent {
public:
    static constexpr float kTextSeconds = 0.1f;

    int lvlAmount = 0;
    engine::Ref<engine::Text> mainText;
    engine::Ref<LevelComponent> levelComponent;

    // What a label reads for `level` (level 0 reads "1 LVL").
    static std::string LabelFor(int level);

    void OnCreate() override { FindText(); }
    // Shows the level now and follows its changes for as long as this label lives.
    void SetupLevel(LevelComponent* level);
    void UpdateText(int amount);

private:
    // The first text in the subtree. Looked up again when still missing: a
    // label made under a closed screen is created only once it first shows,
    // and a level change before then must not be lost.
    engine::Text* FindText();

    engine::Subscription levelListener;
};

}  // namespace Ostrel
