#pragma once
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Template;
}

namespace Ostrel {

class PlayerComponent;
class EvolutionComponent;

// The creature's level: its evolution points rounded toward zero, shown by
// the level labels and compared by the diet rule. On the creature root.
// Shortly after its first frame it makes sure the creature has an evolution
// component (computer creatures in play start with 0 to 39 of 45 points).
class LevelComponent : public BodyComponent {
public:
    static inline engine::Event<LevelComponent*> OnLevelAdded;
    static inline engine::Event<LevelComponent*> OnLevelRemoved;

    engine::Ref<engine::Node> attachmentTransform;
    engine::Event<int> OnLevelChanged;
    int level = 0;

    void Fields(engine::FieldVisitor& v) { v.Field("attachmentTransform", attachmentTransform); }

    void OnEnable() override { OnLevelAdded.Raise(this); }
    void OnDisable() override;
    void OnStart() override;

    int GetLevel() const { return level; }
    bool IsPlayerOwner() const;
    glm::vec3 GetPosition() const;
    // The level label ("Prefabs/UI/Level"), or nullptr when content has none.
    const engine::Template* GetTemplate() const;
    EvolutionComponent* GetEvolution() const;

private:
    void UpdateLevel(int levelNumber);
    engine::Routine AddEvolution();

    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
    engine::Subscription pointsListener;
};

}  // namespace Ostrel
