/*
 * Keeps a list of candidate aim points and, late in each frame of gameplay, picks the nearest
 * visible one, turns the creature toward it and hands it to the thrower. Callers feed the list
 * through AddToTargets and RemoveFromTargets, and GetClosestTarget prunes it while searching.
 * Turning and attacking need the links to the creature root, so AttemptToAttack runs Link itself
 * if OnStart has not done so yet.
 */
#include "game/creatures/AimingComponent.h"

#include <limits>

#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/scene/Node.h"
#include "game/creatures/CreatureMath.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/CreatureThrower.h"
#include "game/creatures/MoveComponent.h"

namespace Ostrel {

AimingComponent::~AimingComponent() {
    for (size_t i = 0; i < all.size(); ++i)
        if (all[i] == this) {
            // The last pointer fills the freed slot, which saves shifting the rest but changes the
            // order of the list.
            all[i] = all.back();
            all.pop_back();
            return;
        }
}

void AimingComponent::Fields(engine::FieldVisitor& v) {
    v.Field("hScreenDistance", hScreenDistance);
    v.Field("vScreenDistance", vScreenDistance);
}

void AimingComponent::Link() {
    // Set before the lookup, so AttemptToAttack does not repeat a search that found no
    // grandparent; the links then stay null and turning and attacking are skipped.
    linked = true;
    engine::Node* parent = GetNode()->Parent();
    engine::Node* root = parent ? parent->Parent() : nullptr;
    aimingTransform = root;
    moveComponent = root ? root->GetComponent<MoveComponent>() : nullptr;
    throwingComponent = root ? root->GetComponent<CreatureThrower>() : nullptr;
}

void AimingComponent::OnLateFrame() {
    if (!IsGameState(EGamestate::Gameplay)) return;
    aimingTarget = GetClosestTarget();
    if (aimingTarget) AttemptToAttack();
}

void AimingComponent::AddToTargets(engine::Node* targetTransform) {
    if (!targetTransform) return;
    for (const auto& known : targetsList)
        if (known == targetTransform) return;
    targetsList.emplace_back(targetTransform);
}

void AimingComponent::RemoveFromTargets(engine::Node* targetTransform) {
    for (size_t i = 0; i < targetsList.size(); ++i)
        if (targetsList[i] == targetTransform) {
            // An erase rather than a swap with the last entry: the order of offers decides ties in
            // GetClosestTarget.
            targetsList.erase(targetsList.begin() + std::ptrdiff_t(i));
            return;
        }
}

engine::Node* AimingComponent::GetClosestTarget() {
    glm::vec3 here = GetNode()->Position();
    engine::Node* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    // Write index for compacting the list in place: of five entries with the second destroyed, the
    // last three move up one slot and the final resize leaves four.
    size_t kept = 0;
    for (size_t i = 0; i < targetsList.size(); ++i) {
        engine::Node* target = targetsList[i].Get();
        if (!target || target->IsDestroying() || !target->ActiveInHierarchy()) continue;  // dropped
        if (kept != i) targetsList[kept] = targetsList[i];
        ++kept;
        float d = glm::distance(here, target->Position());
        // The distance is compared first, so the camera projection runs only for a target nearer
        // than the best so far. An off-screen target stays in the list and can win in a later
        // frame.
        if (d < bestDistance && IsTargetVisible(*target)) {
            best = target;
            bestDistance = d;
        }
    }
    targetsList.resize(kept);
    return best;
}

bool AimingComponent::IsTargetVisible(const engine::Node& target) const {
    const engine::Camera* camera = engine::Camera::Main();
    if (!camera) return false;
    glm::vec3 s = camera->WorldToScreenPoint(target.Position());
    float w = float(engine::Screen::Width());
    float h = float(engine::Screen::Height());
    // With the default margins on a 1920 x 1080 screen, x may run from -160 to 2080 and y from -64
    // to 1208, bounds excluded.
    return -hScreenDistance < s.x && s.x < w + hScreenDistance && -vScreenDistance < s.y &&
           s.y < h + 2.0f * vScreenDistance;
}

void AimingComponent::RotateTowardsTarget(const engine::Node& target) {
    MoveComponent* move = moveComponent.Get();
    const engine::Node* from = aimingTransform.Get();
    if (!move || !from) return;
    engine::Node* turned = move->GetNode();
    glm::vec3 wanted = target.Position() - from->Position();
    // RotationSpeed is in radians per second: at 3 and a frame of 0.02 s the creature turns by at
    // most 0.06 radians. YawRotation then drops any tilt, so it stays upright when the target is
    // higher or lower.
    glm::vec3 facing = RotateTowards(turned->Forward(), wanted, move->RotationSpeed * engine::Time::DeltaTime());
    turned->SetRotation(YawRotation(facing));
}

void AimingComponent::AttemptToAttack() {
    if (!linked) Link();
    engine::Node* target = aimingTarget.Get();
    if (!target) return;
    RotateTowardsTarget(*target);
    // Without a thrower the creature only turns: a content slip, not a crash.
    if (CreatureThrower* thrower = throwingComponent.Get()) thrower->Attack(target);
}

}  // namespace Ostrel
