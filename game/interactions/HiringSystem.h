#pragma once
#include <glm/glm.hpp>
#include <vector>

#include "engine/core/ListenerList.h"
#include "engine/scene/Object.h"
#include "game/data/EEvolutionType.h"
#include "game/framework/GameSystem.h"
#include "game/framework/GameSystemCapabilities.h"

namespace Ostrel {

class UnitComponent;
class MoveComponent;
class HealthComponent;
class EvolutionComponent;
class HiringComponent;

// The player's team: idle creatures of the player's diet that touched the
// player's hiring volume. Members walk to their formation points unless they
// hunt, regain health every regenCooldown seconds, and each of their kills
// gives the player one health and one evolution point.
//
// The team is a list of places: a member that leaves leaves its place
// empty, the formation skips empty places, and a newcomer takes the most
// recently emptied place before any new one at the end.
class HiringSystem : public GameSystem, public IIniting, public IUpdating {
public:
    static constexpr float kSpeedFactor = 1.2f;
    static constexpr float kStandStill = 0.5f;

    int maxTeamCount = 3;
    float regenCooldown = 5.0f;
    double nextRegeneration = 0.0;

    void Fields(engine::FieldVisitor& v) override;

    void OnEnable() override;
    void OnDisable() override;
    // Links to the player's creature (game->PlayerTransform); the diet is taken once.
    void OnInit() override;
    void OnUpdate() override;

    // Whether this unit would join on touching the player's hiring volume:
    // switched on, not a player form, of the player's diet, a place free.
    bool CanHire(const UnitComponent* unitComponent) const;
    void AddTeammate(UnitComponent* unitComponent);
    void RemoveTeammate(UnitComponent* unitComponent);
    void AddProgress(UnitComponent* unitComponent);
    void Regroup();
    static void ProcessMovement(UnitComponent& unitComponent, float distance, const glm::vec3& direction);

    bool IsMember(const UnitComponent* unitComponent) const;
    int TeamCount() const;
    // The members in formation order (empty places skipped).
    std::vector<UnitComponent*> Team() const;

private:
    template <class Visit>
    void ForEachMember(Visit&& visit) const;

    engine::Ref<MoveComponent> playerMove;
    EEvolutionType playerType = EEvolutionType::Omnivore;
    engine::Ref<HealthComponent> playerHealth;
    engine::Ref<EvolutionComponent> playerEvolution;
    engine::Ref<HiringComponent> hiringComponent;

    std::vector<engine::Ref<UnitComponent>> places;
    std::vector<size_t> emptied;  // emptied places, most recent last

    engine::Subscription enemyKilled;
    engine::Subscription unitDisabled;
    engine::Subscription hiringEntered;
};

}  // namespace Ostrel
