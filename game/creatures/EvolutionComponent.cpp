/*
 * Turns points into a growth stage and the stage into a body scale. SetupPoints and SetPoints both
 * store the points and then call ResizeBody, which acts only when GetStage differs from the stored
 * stage. InitializeSize has to come before them, as it supplies the scales ResizeBody works with.
 */
#include "game/creatures/EvolutionComponent.h"

#include <algorithm>

#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/framework/Bootstrap.h"
#include "game/creatures/DemolishComponent.h"

namespace Ostrel {

// The siblings are looked up once, so they must already be on the node when this component is
// added.
void EvolutionComponent::OnCreate() {
    engine::Node* n = GetNode();
    moveComponent = n->GetComponent<MoveComponent>();
    brainComponent = n->GetComponent<BrainComponent>();
    playerComponent = n->GetComponent<PlayerComponent>();
    demolishComponent = n->GetComponent<DemolishComponent>();
}

void EvolutionComponent::InitializeSize() {
    startScale = GetNode()->LocalScale().x;
    float maxScale = brainComponent ? brainComponent->MaxScale : 1.0f;
    // With a start scale of 1 and a MaxScale of 2 the step is 0.2, so stage 5 reaches 2. Without a
    // brain the step is 0 and the body keeps its size.
    stepScale = (startScale * maxScale - startScale) / 5.0f;
}

void EvolutionComponent::SetupPoints(float amount, float maxAmount) {
    curPoints = amount;
    maxPoints = maxAmount;
    ResizeBody();
    if (IsPlayerOwner()) OnPointsChanged.Raise(int(curPoints));
}

void EvolutionComponent::SetPoints(float amount) {
    if (!IsGameState(EGamestate::Gameplay)) return;
    // The inner max keeps the upper bound from falling below 0, since std::clamp needs ordered
    // bounds.
    curPoints = std::clamp(amount, 0.0f, std::max(maxPoints, 0.0f));
    if (IsPlayerOwner()) {
        OnPlayerProgress.Raise(curPoints, maxPoints, false);
        // A maximum not set up yet is no stage to complete.
        if (maxPoints > 0.0f && curPoints >= maxPoints) Bootstrap::ChangeGameState(EGamestate::Completed);
    }
    ResizeBody();
    OnPointsChanged.Raise(int(curPoints));
}

int EvolutionComponent::GetStage() const {
    int p = int(curPoints);
    // Whole-number division: a maximum of 100 gives 20 points per stage, so 45 points are stage 2.
    // A maximum below 5 gives 0 and is treated as stage 0.
    int d = int(maxPoints) / 5;
    return d == 0 ? 0 : p / d;
}

void EvolutionComponent::ResizeBody() {
    int stage = GetStage();
    if (stage == curStage) return;
    curStage = stage;
    if (IsPlayerOwner()) OnSizeChanged.Raise(stage);
    if (DemolishComponent* demolish = demolishComponent.Get()) demolish->UpdateDemolish(stage);
    engine::Node* root = GetNode();
    engine::Tween::Rewind(root);
    // The target is worked out from startScale, not the current scale, so a stage change during a
    // running tween does not add up.
    engine::Tween::ScaleLocal(root, startScale + stepScale * float(stage), 0.3f);
}

bool EvolutionComponent::IsPlayerOwner() const { return bool(playerComponent); }

}  // namespace Ostrel
