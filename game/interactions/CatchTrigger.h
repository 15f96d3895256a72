#pragma once
#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/core/Event.h"
#include "engine/scene/Object.h"
#include "game/creatures/TriggerComponent.h"

namespace Ostrel {

class BrainComponent;
class PlayerComponent;
class EvolutionComponent;
class ThrowingComponent;

// The hands of a creature, on "Food/Catcher": catches edible things without
// health, pulls them into the hand, shrinks them away and gains the
// catcher's points modifier. While the hands are full the weapon is put away
// and some body components are off. Poisoned prey kills its catcher once the
// catch is done. Reports a lasting overlap every physics step.
class CatchTrigger : public TriggerComponent {
public:
    // (the reporting trigger, the other collider), every physics step of an overlap.
    static inline engine::Event<CatchTrigger*, engine::Collider&> OnCatcherStay;

    static constexpr double kCatchRest = 1.0;
    static constexpr float kGrabSeconds = 0.15f;
    static constexpr float kHoldSeconds = 0.4f;
    static constexpr float kShrinkSeconds = 0.4f;
    static constexpr float kShrunkScale = 0.15f;
    static constexpr float kWeaponSeconds = 0.15f;

    std::string animationName = "Attack";
    engine::Ref<engine::Node> handTransform;
    engine::Ref<engine::Node> weaponTransform;
    std::vector<engine::Ref<BodyComponent>> disabledComponents;
    bool isHidden = false;
    bool hasAttackAnim = false;
    double nextEating = 0.0;
    glm::vec3 weaponSize{1.0f};
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> foodTransform;
    engine::Ref<BrainComponent> brainComponent;
    engine::Ref<PlayerComponent> playerComponent;
    engine::Ref<ThrowingComponent> throwingComponent;
    engine::Ref<EvolutionComponent> evolutionComponent;
    std::vector<std::string> animatorParameters;

    void Fields(engine::FieldVisitor& v);

    void OnStart() override { Link(); }
    void OnContactStay(engine::Collider& other) override { OnCatcherStay.Raise(this, other); }
    void TriggerFunction(engine::Collider& victimCollider) override;

    void CooldownEating(float amount);
    void HideWeapon();
    // `reenable`: switch disabledComponents back on (not for a catcher that died meanwhile).
    void ShowWeapon(bool reenable = true);

private:
    // The links of the first frame; a contact that comes before it links first.
    void Link();
    // The prey of one catch, named by its serial in the catch's callbacks
    // (small enough to sit inside them without a heap block). The rest after a
    // catch outlasts its grab, hold and shrink, so few are ever under way.
    struct CaughtPrey {
        engine::Ref<engine::Node> root;
        engine::Ref<engine::Node> food;
        uint32_t serial = 0;
    };
    static constexpr size_t kCatchesAtOnce = 4;
    uint32_t HoldPrey(engine::Node* victimRoot, engine::Node* victimFood);
    // The prey of a catch under way whose root is still there, else nullptr.
    const CaughtPrey* HeldPrey(uint32_t serial) const;

    // The grab is over: hold, shrink, then complete.
    void Shrink(uint32_t serial);
    void CompleteCatch(engine::Node* victimRoot, engine::Node* victimFood);

    bool linked = false;
    std::array<CaughtPrey, kCatchesAtOnce> caught;
    uint32_t catches = 0;
};

}  // namespace Ostrel
