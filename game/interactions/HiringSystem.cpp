#include "game/interactions/HiringSystem.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/UnitComponent.h"
#include "game/framework/GameData.h"
#include "game/interactions/AttackTrigger.h"
#include "game/interactions/HiringComponent.h"

namespace Ostrel {

void HiringSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("maxTeamCount", maxTeamCount);
    v.Field("regenCooldown", regenCooldown);
}

// The three events the team listens to, in one place.
void HiringSystem::OnEnable() {
    enemyKilled = AttackTrigger::OnEnemyKilled.Subscribe([this](UnitComponent* u) { AddProgress(u); });
    unitDisabled = UnitComponent::OnUnitDisabled.Subscribe([this](UnitComponent* u) { RemoveTeammate(u); });
    hiringEntered = HiringComponent::OnHiringEntered.Subscribe([this](UnitComponent* u) { AddTeammate(u); });
}

void HiringSystem::OnDisable() {
    enemyKilled.Reset();
    unitDisabled.Reset();
    hiringEntered.Reset();
}

void HiringSystem::OnInit() {
    engine::Node* root = game ? game->PlayerTransform.Get() : nullptr;
    playerMove = root ? root->GetComponent<MoveComponent>() : nullptr;
    BrainComponent* brain = root ? root->GetComponent<BrainComponent>() : nullptr;
    if (brain) playerType = brain->Type;
    playerHealth = root ? root->GetComponentInChildren<HealthComponent>() : nullptr;
    playerEvolution = root ? root->GetComponent<EvolutionComponent>() : nullptr;
    hiringComponent = root ? root->GetComponentInChildren<HiringComponent>() : nullptr;
}

template <class Visit>
void HiringSystem::ForEachMember(Visit&& visit) const {
    for (const engine::Ref<UnitComponent>& place : places)
        if (UnitComponent* unit = place.Get()) visit(*unit);
}

bool HiringSystem::IsMember(const UnitComponent* unitComponent) const {
    return unitComponent &&
           std::any_of(places.begin(), places.end(), [&](const auto& p) { return p.Get() == unitComponent; });
}

int HiringSystem::TeamCount() const {
    int count = 0;
    ForEachMember([&](UnitComponent&) { ++count; });
    return count;
}

std::vector<UnitComponent*> HiringSystem::Team() const {
    std::vector<UnitComponent*> team;
    ForEachMember([&](UnitComponent& u) { team.push_back(&u); });
    return team;
}

bool HiringSystem::CanHire(const UnitComponent* unitComponent) const {
    // A switched-off unit would never be announced leaving again.
    if (!unitComponent || !unitComponent->IsActiveAndEnabled() || !playerMove) return false;
    const BrainComponent* brain = unitComponent->GetBrain();
    if (!brain || brain->Type != playerType || TeamCount() >= maxTeamCount) return false;
    // A player form spawned with a unit must never join its own team. Asked
    // last: the search of the root's components is the dearest test, and
    // the markers ask this of every creature near the player each frame.
    return !unitComponent->GetComponent<PlayerComponent>();
}

void HiringSystem::AddTeammate(UnitComponent* unitComponent) {
    if (!CanHire(unitComponent)) return;
    unitComponent->HireUnit();
    if (!IsMember(unitComponent)) {
        // Places whose unit was destroyed unannounced are empty too.
        while (!emptied.empty() && places[emptied.back()]) emptied.pop_back();
        if (!emptied.empty()) {
            places[emptied.back()] = unitComponent;
            emptied.pop_back();
        } else {
            places.emplace_back(unitComponent);
        }
    }
    Regroup();
    // The player walks at its MoveSpeed times its form's speed (game->playerSpeed,
    // unset before a form is loaded): a member must outpace that to keep up.
    const float formSpeed = game && game->playerSpeed > 0.0f ? game->playerSpeed : 1.0f;
    if (MoveComponent* move = unitComponent->GetMoveComponent())
        move->MoveSpeed = playerMove->MoveSpeed * formSpeed * kSpeedFactor;
}

void HiringSystem::RemoveTeammate(UnitComponent* unitComponent) {
    for (size_t i = 0; i < places.size(); ++i) {
        if (unitComponent && places[i].Get() == unitComponent) {
            places[i].Reset();
            emptied.push_back(i);
        }
    }
    Regroup();
}

void HiringSystem::AddProgress(UnitComponent* unitComponent) {
    if (!IsMember(unitComponent)) return;
    if (HealthComponent* health = playerHealth.Get()) health->AddHealth(1, true);
    if (EvolutionComponent* evolution = playerEvolution.Get()) evolution->AddProgress(1.0f);
}

void HiringSystem::Regroup() {
    HiringComponent* hiring = hiringComponent.Get();
    if (!hiring) return;
    const auto& points = hiring->GetPoints();
    size_t i = 0;
    // A member beyond the authored points keeps the point it had.
    ForEachMember([&](UnitComponent& unit) {
        if (i < points.size()) unit.SetFollowTransform(points[i].Get());
        ++i;
    });
}

void HiringSystem::ProcessMovement(UnitComponent& unitComponent, float distance, const glm::vec3& direction) {
    MoveComponent* move = unitComponent.GetMoveComponent();
    if (!move) return;
    bool walk = distance > kStandStill;
    move->VerticalMovement = walk ? -direction.z : 0.0f;
    move->HorizontalMovement = walk ? -direction.x : 0.0f;
}

void HiringSystem::OnUpdate() {
    ForEachMember([](UnitComponent& unit) {
        BrainComponent* brain = unit.GetBrain();
        if (brain && brain->GetTarget()) return;  // hunting: its prey comes first
        engine::Node* point = unit.GetFollowTransform();
        if (!point) return;
        glm::vec3 offset = unit.GetNode()->Position() - point->Position();
        ProcessMovement(unit, glm::length(offset), offset);
    });
    double now = engine::Time::GameTime();
    if (nextRegeneration < now) {
        ForEachMember([](UnitComponent& unit) {
            if (HealthComponent* health = unit.GetHealth()) health->AddHealth(1, true);
        });
        nextRegeneration = now + regenCooldown;
    }
}

}  // namespace Ostrel
