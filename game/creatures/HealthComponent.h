#pragma once
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/render/ParticleBurst.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/creatures/BodyComponent.h"

namespace engine {
class Template;
}

namespace Ostrel {

class BrainComponent;
class DeathComponent;
class PlayerComponent;

// A creature's health, on its food node: damage with its feedback, healing,
// and the announcements that show and hide its health bar.
class HealthComponent : public BodyComponent {
public:
    // (health, whether it is the player's): a bar should show.
    static inline engine::Event<HealthComponent*, bool> OnHealthAdded;
    // The health was disabled: its bar goes.
    static inline engine::Event<HealthComponent*> OnHealthRemoved;
    // A health took damage from `source` (nullptr when unknown); raised
    // before a killing blow's death, so a listener knows who dealt it.
    static inline engine::Event<HealthComponent*, engine::Node*> OnDamaged;

    int maxHealth = 1;
    int health = 0;
    engine::Ref<engine::Node> barTransform;
    bool player = false;
    engine::Ref<engine::ParticleBurst> injuredParticles;
    // health / maxHealth after every change.
    engine::Event<float> OnHealthChanged;
    bool isAlive = true;

    void Fields(engine::FieldVisitor& v);

    void OnCreate() override { Setup(); }
    void OnDisable() override { OnHealthRemoved.Raise(this); }
    // Creation: full health, links on the root, and (unless it is the
    // player's) the announcement shortly after. The player loader runs it again.
    void Setup();
    // Announces the bar now.
    void Initialize();

    int MaxHealth() const { return maxHealth; }
    void SetMaxHealth(int value) { maxHealth = value; }
    bool Player() const { return player; }
    int GetHealthAmount() const { return health; }
    // Survives one more point of damage.
    bool HasHealth() const { return health > 1; }
    bool IsPlayerOwner() const;
    glm::vec3 GetBarPosition() const;
    // The bar ("Prefabs/UI/Healthbar"), or nullptr when content has none.
    const engine::Template* GetHealthBarTemplate() const;

    // Negative amounts heal; health stays within 0..maxHealth. `source` is
    // the creature root (or thrower) that dealt it, when known.
    void TakeDamage(int amount, PlayerComponent* attackerPlayer, bool shouldVibrate, engine::Node* source = nullptr);
    // Heals only the player's creature unless forced; never revives.
    void AddHealth(int amount, bool isForced);

private:
    void Die();
    void ChangeHealth(int newHealth);
    float Fraction() const;
    engine::Routine Announce();

    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<DeathComponent> deathComponent;
    engine::Ref<PlayerComponent> playerComponent;
};

}  // namespace Ostrel
