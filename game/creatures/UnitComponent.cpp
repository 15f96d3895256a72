#include "game/creatures/UnitComponent.h"

#include "engine/animation/Animator.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/MoveComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/CreatureAttack.h"

namespace Ostrel {
namespace {
void SetPlayback(engine::Node* model, float speed) {
    if (!model) return;
    if (auto* a = model->GetComponent<engine::Animator>()) a->speed = speed;
}
}  // namespace

void UnitComponent::Fields(engine::FieldVisitor& v) {
    v.Field("activeMaterial", activeMaterial);
    v.Field("inactiveMaterial", inactiveMaterial);
    v.Field("modelTransform", modelTransform);
}

void UnitComponent::OnCreate() {
    engine::Node* n = GetNode();
    foodComponent = n->GetComponentInChildren<FoodComponent>(true);
    moveComponent = n->GetComponent<MoveComponent>();
    attackComponent = n->GetComponentInChildren<CreatureAttack>(true);
    brainComponent = n->GetComponent<BrainComponent>();
    healthComponent = n->GetComponentInChildren<HealthComponent>(true);
    if (engine::Node* model = modelTransform.Get()) skinnedMeshRenderer = engine::MeshRenderer::FindBody(model);
}

void UnitComponent::OnStart() {
    if (GetComponent<PlayerComponent>()) return;  // the player never idles itself
    engine::Node* player = PlayerCreature();
    if (!player) return;
    const BrainComponent* playerBrain = player->GetComponent<BrainComponent>();
    const BrainComponent* brain = brainComponent.Get();
    if (playerBrain && brain && playerBrain->Type == brain->Type) MakeInactive();
}

void UnitComponent::OnDisable() { OnUnitDisabled.Raise(this); }

void UnitComponent::MakeInactive() {
    SetPlayback(modelTransform.Get(), 0.2f);
    if (BrainComponent* brain = brainComponent.Get()) brain->SetEnabled(false);
    if (CreatureAttack* attack = attackComponent.Get()) attack->GetNode()->SetActive(false);
    SetSkin(inactiveMaterial);
    SetFoodBox(false);
}

void UnitComponent::HireUnit() {
    if (isHired) return;
    isHired = true;
    if (BrainComponent* brain = brainComponent.Get()) brain->SetEnabled(true);
    if (CreatureAttack* attack = attackComponent.Get()) attack->GetNode()->SetActive(true);
    SetPlayback(modelTransform.Get(), 1.0f);
    SetSkin(activeMaterial);
    SetFoodBox(true);
    if (engine::Node* model = modelTransform.Get()) {
        engine::Tween::Rewind(model);
        engine::Tween::PunchScale(model, 0.15f * model->LocalScale(), 0.6f, 6, 1.0f).SetEase(engine::Ease::OutBack);
    }
}

void UnitComponent::SetSkin(const engine::MaterialAsset* material) {
    engine::MeshRenderer* body = skinnedMeshRenderer.Get();
    if (body && material) body->SetMaterial(material->Get());
}

void UnitComponent::SetFoodBox(bool on) {
    if (FoodComponent* food = foodComponent.Get())
        if (auto* box = food->GetNode()->GetComponent<engine::BoxCollider>()) box->SetEnabled(on);
}

BrainComponent* UnitComponent::GetBrain() const { return brainComponent.Get(); }
MoveComponent* UnitComponent::GetMoveComponent() const { return moveComponent.Get(); }
HealthComponent* UnitComponent::GetHealth() const { return healthComponent.Get(); }

}  // namespace Ostrel
