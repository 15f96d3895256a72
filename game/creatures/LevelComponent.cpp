/*
 * Mirrors the creature's evolution points as a whole-number level and raises events for it.
 * OnStart() launches AddEvolution(), which after a short wait finds or adds the evolution
 * component, then listens to its points; every later change comes in through UpdateLevel().
 */
#include "game/creatures/LevelComponent.h"

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Random.h"
#include "engine/scene/Node.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/EvolutionComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/CreatureAttack.h"

namespace Ostrel {

void LevelComponent::OnDisable() {
    OnLevelRemoved.Raise(this);
    pointsListener.Reset();
}

void LevelComponent::OnStart() {
    playerComponent = GetComponent<PlayerComponent>();
    engine::StartRoutine(this, AddEvolution());
}

glm::vec3 LevelComponent::GetPosition() const {
    const engine::Node* at = attachmentTransform.Get();
    return (at ? at : GetNode())->Position();
}

const engine::Template* LevelComponent::GetTemplate() const {
    engine::Assets* assets = engine::Assets::Current();
    return assets ? assets->Load<engine::Template>("Prefabs/UI/Level") : nullptr;
}

void LevelComponent::UpdateLevel(int levelNumber) {
    level = levelNumber;
    // Before the link exists the number is stored without an event.
    if (evolutionComponent) OnLevelChanged.Raise(levelNumber);
}

engine::Routine LevelComponent::AddEvolution() {
    co_await engine::WaitSeconds(0.01f);
    engine::Node* root = GetNode();
    EvolutionComponent* evolution = root->GetComponent<EvolutionComponent>();
    if (!evolution) {
        evolution = root->AddComponent<EvolutionComponent>();
        if (CreatureAttack* attack = root->GetComponentInChildren<CreatureAttack>(true)) attack->RefreshLinks();
        if (!IsPlayerOwner() && IsGameState(EGamestate::Gameplay)) {
            // Sizes and points are set up before the subscription below, so these first steps
            // raise no OnLevelChanged.
            evolution->InitializeSize();
            evolution->SetupPoints(0.0f, 45.0f);
            evolution->AddProgress(float(engine::Random::Range(0, 40)));
        }
    }
    evolutionComponent = evolution;
    pointsListener = evolution->OnPointsChanged.Subscribe([this](int points) { UpdateLevel(points); });
    // The subscription reports only later changes, so the present points are passed on once by
    // hand; 12.7 points give level 12.
    UpdateLevel(int(evolution->GetPoints()));
}

bool LevelComponent::IsPlayerOwner() const { return bool(playerComponent); }
EvolutionComponent* LevelComponent::GetEvolution() const { return evolutionComponent.Get(); }

}  // namespace Ostrel
