/*
 * Keeps a creature's health and turns each change into events, vibration, particles and a punch of
 * the model's scale. Setup() fills the health and links the parts on the parent node;
 * IsPlayerOwner() then rests on the player link found there. Damage and healing both pass through
 * ChangeHealth(), which clamps the value and raises the new share, and TakeDamage() goes on to
 * Die() when nothing is left.
 */
#include "game/creatures/HealthComponent.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/platform/Haptics.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/DeathComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/shared/VibrationsSystem.h"
#include "game/shared/CallersComponent.h"

namespace Ostrel {
namespace {
void Vibrate(engine::HapticKind kind) {
    if (VibrationsSystem* v = VibrationsSystem::i.Get()) v->Vibrate(int(kind));
}
}  // namespace

void HealthComponent::Fields(engine::FieldVisitor& v) {
    v.Field("maxHealth", maxHealth);
    v.Field("barTransform", barTransform);
    v.Field("player", player);
    v.Field("injuredParticles", injuredParticles);
}

void HealthComponent::Setup() {
    health = maxHealth;
    // With no parent all three links stay null, and the creature counts as not the player's.
    engine::Node* root = GetNode()->Parent();
    brainComponent = root ? root->GetComponent<BrainComponent>() : nullptr;
    deathComponent = root ? root->GetComponent<DeathComponent>() : nullptr;
    playerComponent = root ? root->GetComponent<PlayerComponent>() : nullptr;
    if (!IsPlayerOwner()) engine::StartRoutine(this, Announce());
}

engine::Routine HealthComponent::Announce() {
    co_await engine::WaitSeconds(0.025f);
    // Ownership is read after the wait, so a player link that a second Setup() found meanwhile
    // counts.
    OnHealthAdded.Raise(this, IsPlayerOwner());
}

void HealthComponent::Initialize() { OnHealthAdded.Raise(this, IsPlayerOwner()); }

glm::vec3 HealthComponent::GetBarPosition() const {
    const engine::Node* at = barTransform.Get();
    return (at ? at : GetNode())->Position();
}

const engine::Template* HealthComponent::GetHealthBarTemplate() const {
    engine::Assets* assets = engine::Assets::Current();
    return assets ? assets->Load<engine::Template>("Prefabs/UI/Healthbar") : nullptr;
}

float HealthComponent::Fraction() const {
    // Content requires maxHealth >= 1; a zero would give no sensible share.
    if (maxHealth <= 0) return 0.0f;
    // Both sides become floats first, since whole-number division would give 0 for 3 of 4 instead
    // of 0.75.
    return std::max(0.0f, float(health) / float(maxHealth));
}

void HealthComponent::ChangeHealth(int newHealth) {
    // The inner max keeps the upper bound from falling below 0, which std::clamp requires. With 3
    // health left, a hit of 5 asks for -2 and stores 0.
    health = std::clamp(newHealth, 0, std::max(maxHealth, 0));
    OnHealthChanged.Raise(Fraction());
}

void HealthComponent::TakeDamage(int amount, PlayerComponent* attackerPlayer, bool shouldVibrate,
                                 engine::Node* source) {
    ChangeHealth(health - amount);
    OnDamaged.Raise(this, source);
    if (engine::ParticleBurst* particles = injuredParticles.Get()) particles->Play();
    // Health stays at 0 under further hits, so isAlive is what keeps Die() to a single run.
    if (health <= 0 && isAlive) Die();
    if (IsPlayerOwner()) Vibrate(engine::HapticKind::Failure);
    if (attackerPlayer || shouldVibrate) Vibrate(engine::HapticKind::Success);
    const BrainComponent* brain = brainComponent.Get();
    // The punch is a share of the model's current scale, so big and small creatures react alike: a
    // scale of 2 punches by 0.3.
    if (engine::Node* model = brain ? brain->GetModelTransform() : nullptr)
        engine::Tween::PunchScale(model, 0.15f * model->LocalScale(), 0.4f, 8, 1.0f);
}

void HealthComponent::AddHealth(int amount, bool isForced) {
    if (!IsPlayerOwner() && !isForced) return;
    ChangeHealth(health + amount);
}

void HealthComponent::Die() {
    isAlive = false;
    if (DeathComponent* death = deathComponent.Get(); death && death->HasAnimator()) death->Die();
    if (!IsPlayerOwner()) return;
    engine::Log::Info("Dying as player!");
    engine::Node* root = playerComponent->GetNode();
    if (CallersComponent* callers = root->GetComponentInChildren<CallersComponent>(true)) {
        engine::Log::Info("Found callers!");
        // Taken out from under the root, so that what later happens to the root's subtree leaves
        // it out.
        callers->GetNode()->SetParent(nullptr, true);
    }
}

bool HealthComponent::IsPlayerOwner() const { return bool(playerComponent); }

}  // namespace Ostrel
