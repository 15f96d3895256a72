#pragma once
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/assets/Reflection.h"
#include "engine/routines/Routine.h"
#include "engine/scene/Object.h"
#include "game/creatures/CreatureThrower.h"

namespace engine {
class Template;
}

namespace Ostrel {

class BrainComponent;

// On a thrower's creature root: plays the throw, hides the held weapon at the
// release, throws a projectile from the weapon at the aimed target, and brings
// the weapon back. At most one throw per `cooldown`.
class ThrowingComponent : public CreatureThrower {
public:
    static constexpr float kWeaponShrink = 0.15f;
    static constexpr float kProjectileGrowth = 1.25f;
    static constexpr float kWeaponAway = 0.6f;
    static constexpr float kWeaponGrow = 0.2f;

    float cooldown = 1.0f;
    float throwTime = 0.3f;
    std::string triggerName = "Attack";
    engine::Ref<engine::Node> weaponTransform;
    engine::Template* objectToThrow = nullptr;
    double nextThrow = 0.0;
    glm::vec3 weaponSize{1.0f};
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::Node> currentTarget;
    engine::Ref<BrainComponent> brainComponent;

    void Fields(engine::FieldVisitor& v);

    void OnStart() override { Link(); }
    // Starts a throw at the target, unless still cooling down.
    void Attack(engine::Node* target) override;
    // Forgets the target and cools down afresh; a throw under way still
    // releases, without a target.
    void AbortAttack();

    // The rotation whose up axis points from `from` to `to`; `fallback` when
    // the two are (nearly) the same point.
    static glm::quat AimAt(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback);

private:
    void Link();
    engine::Routine Throw();
    void Release();

    bool linked = false;
};

}  // namespace Ostrel
