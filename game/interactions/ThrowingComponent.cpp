/*
 * Runs a throw as a timed sequence. Attack checks the cooldown, stores the target, triggers the
 * animation and starts the Throw routine. After throwTime, Release hides the weapon and launches
 * the projectile from its place; later the routine shows the weapon again and grows it back. The
 * target is read only at the release, so it can change or vanish while the throw is under way.
 */
#include "game/interactions/ThrowingComponent.h"

#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/interactions/ProjectileComponent.h"

namespace Ostrel {

void ThrowingComponent::Fields(engine::FieldVisitor& v) {
    v.Field("cooldown", cooldown);
    v.Field("throwTime", throwTime);
    v.Field("triggerName", triggerName);
    v.Field("weaponTransform", weaponTransform);
    v.Field("objectToThrow", objectToThrow);
}

void ThrowingComponent::Link() {
    linked = true;
    brainComponent = GetNode()->GetComponent<BrainComponent>();
    engine::Node* model = brainComponent ? brainComponent->GetModelTransform() : nullptr;
    animator = model ? model->GetComponent<engine::Animator>() : nullptr;
    // The full size is taken once, before any throw shrinks the weapon, so a half-grown weapon
    // never becomes the size to grow back to.
    if (engine::Node* weapon = weaponTransform.Get()) weaponSize = weapon->LocalScale();
}

void ThrowingComponent::Attack(engine::Node* target) {
    if (!linked) Link();
    double now = engine::Time::GameTime();
    if (nextThrow > now) return;
    currentTarget = target;
    if (engine::Animator* a = animator.Get()) a->SetTrigger(triggerName);
    engine::StartRoutine(this, Throw());
    // The cooldown counts from the start of the throw, not the release. With the defaults the
    // projectile leaves at 0.3 s, the weapon reappears at 0.9 s and is full size at 1.1 s, while a
    // new throw may start at 1.0 s.
    nextThrow = now + double(cooldown);
}

void ThrowingComponent::AbortAttack() {
    currentTarget.Reset();
    nextThrow = engine::Time::GameTime() + double(cooldown);
}

glm::quat ThrowingComponent::AimAt(const glm::vec3& from, const glm::vec3& to, const glm::quat& fallback) {
    glm::vec3 direction = to - from;
    // Normalizing a zero-length vector would divide by zero.
    if (glm::dot(direction, direction) < 1e-12f) return fallback;
    direction = glm::normalize(direction);
    // Look along the direction with world up as up, then tip the up axis
    // forward: a quarter turn about the local x axis.
    glm::vec3 right = glm::cross(glm::vec3(0, 1, 0), direction);
    if (glm::dot(right, right) < 1e-12f) right = glm::vec3(1, 0, 0);  // straight up or down
    right = glm::normalize(right);
    glm::quat look = glm::quat_cast(glm::mat3(right, glm::cross(direction, right), direction));
    // The quarter turn carries local y onto local z, which `look` points along the direction. For
    // direction (0, 0, 1), `look` is the identity and the up axis ends at (0, 0, 1).
    return glm::normalize(look * glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
}

void ThrowingComponent::Release() {
    engine::Node* weapon = weaponTransform.Get();
    engine::Node* from = weapon ? weapon : GetNode();
    glm::vec3 position = from->Position();
    glm::quat rotation = from->Rotation();
    if (weapon) {
        weapon->SetActive(false);
        weapon->SetLocalScale(kWeaponShrink * weapon->LocalScale());
    }
    // With nothing to throw, the weapon has still been hidden, and Throw brings it back as usual.
    if (!objectToThrow) return;
    engine::Node* thrown = objectToThrow->Instantiate(GetScene(), nullptr, position, rotation);
    thrown->SetLocalScale(kProjectileGrowth * thrown->LocalScale());
    auto* projectile = thrown->GetComponent<ProjectileComponent>();
    if (projectile) projectile->owner = GetNode();
    // Without a living target the projectile keeps the rotation it was made with.
    if (engine::Node* target = currentTarget.Get(); target && !target->IsDestroying())
        thrown->SetRotation(AimAt(thrown->Position(), target->Position(), rotation));
    if (projectile) ProjectileComponent::OnThrown.Raise(projectile);
}

engine::Routine ThrowingComponent::Throw() {
    co_await engine::WaitSeconds(throwTime);
    Release();
    co_await engine::WaitSeconds(kWeaponAway);
    if (engine::Node* weapon = weaponTransform.Get()) {
        weapon->SetActive(true);
        engine::Tween::ScaleLocal(weapon, weaponSize, kWeaponGrow);
    }
    co_await engine::NextFrame();
}

}  // namespace Ostrel
