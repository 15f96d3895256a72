/*
 * Turns a creature from a living body into scenery and, if it carries loot, into new food. OnStart
 * caches the loot pieces and the brain and player parts, Die uses them to shut the creature down
 * within one call, and DropLoot then runs on as a routine over later frames. The isDead flag gates
 * the whole sequence, so the loot is scattered at most once.
 */
#include "game/creatures/DeathComponent.h"

#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/scene/Node.h"
#include "engine/tween/Tween.h"
#include "game/creatures/BrainComponent.h"
#include "game/creatures/CreatureQueries.h"
#include "game/creatures/FoodComponent.h"
#include "game/creatures/HealthComponent.h"
#include "game/creatures/PlayerComponent.h"
#include "game/creatures/TargetComponent.h"
#include "game/shared/ResetSystem.h"

namespace Ostrel {
namespace {
constexpr float kDegToRad = 0.017453292f;
}

void DeathComponent::Fields(engine::FieldVisitor& v) {
    v.Field("animator", animator);
    v.Field("hasLoot", hasLoot);
    v.Field("deathAnimation", deathAnimation);
}

// Fills the caches that Die and DropLoot read, so it has to run before either. A player part added
// to the node after this point would not be noticed, and that death would not reach the reset
// system.
void DeathComponent::OnStart() {
    engine::Node* n = GetNode();
    lootHolder = n->Find("Food/Loot");
    foodTransform = n->Find("Food");
    lootList.clear();
    if (engine::Node* holder = lootHolder.Get())
        for (engine::Node* piece : holder->Children()) lootList.emplace_back(piece);
    // Counted once here and used later as the divisor for the angles; pieces destroyed in between
    // still count, which leaves gaps in the ring rather than moving the others.
    lootAmount = int(lootList.size());
    brainComponent = n->GetComponent<BrainComponent>();
    playerComponent = n->GetComponent<PlayerComponent>();
}

void DeathComponent::Die() {
    if (isDead) return;
    isDead = true;
    if (BrainComponent* brain = brainComponent.Get()) brain->DisableBrain();
    if (engine::Animator* a = animator.Get()) a->SetTrigger("Death");
    // A run that is already Defeated is not reported to the reset system a second time.
    if (playerComponent && !IsGameState(EGamestate::Defeated))
        if (ResetSystem* reset = ResetSystem::i.Get()) reset->ResetDeath();
    // Without loot the routine never starts, and since the hiding of the body happens inside it,
    // this class then leaves the body standing.
    if (hasLoot) engine::StartRoutine(this, DropLoot());
    engine::Node* root = GetNode();
    // The collider, health and target part are disabled rather than destroyed, so references to
    // them held elsewhere stay valid.
    if (auto* body = root->GetComponent<engine::Collider>()) body->SetEnabled(false);
    if (engine::Node* food = foodTransform.Get()) {
        if (auto* health = food->GetComponent<HealthComponent>()) health->SetEnabled(false);
        if (auto* target = food->GetComponent<TargetComponent>()) target->SetEnabled(false);
    }
    // Only the pitch is replaced, by -3 degrees; heading and roll stay as they were at death.
    glm::vec3 euler = root->LocalEulerAngles();
    root->SetLocalEulerAngles({-3.0f, euler.y, euler.z});
}

engine::Routine DeathComponent::DropLoot() {
    engine::Node* root = GetNode();
    // With no clip name there is no wait and the body is not hidden. With a name but no animator
    // the length is 0, so the body goes after the shortest wait.
    if (!deathAnimation.empty()) {
        float length = animator ? animator->ClipLength(deathAnimation) : 0.0f;
        co_await engine::WaitSeconds(length);
        root->SetActive(false);
    }
    engine::Node* holder = lootHolder.Get();
    // No pieces, no loot: also keeps the angle step's division sound.
    if (!holder || lootAmount <= 0) co_return;
    // Detached from the creature so that the pieces no longer hang below a root that was just made
    // inactive.
    holder->SetParent(nullptr, true);
    int startAngle = engine::Random::Range(0, 360);
    // Whole degrees, rounded down: 3 pieces give 120, 7 give 51. With 3 pieces and a start angle
    // of 90 they land at 90, 210 and 330 degrees.
    int step = 360 / lootAmount;
    for (int i = 0; i < int(lootList.size()); ++i) {
        engine::Node* piece = lootList[size_t(i)].Get();
        if (!piece) continue;
        // Read before the piece is shrunk to 0.1, because it is the size the tween grows back to.
        glm::vec3 endScale = piece->LocalScale();
        piece->SetLocalScale(glm::vec3(0.1f));
        piece->SetLocalPosition(glm::vec3(0.0f));
        piece->SetActive(true);
        engine::Tween::ScaleLocal(piece, endScale, 0.4f);
        engine::Tween::RotateLocal(piece, {0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f}, 0.4f);
        float theta = float(startAngle + step * i) * kDegToRad;
        // A point on a circle of radius 1 around the holder, in its local space; an angle of 90
        // gives about (1, 0, 0).
        glm::vec3 landing(std::sin(theta), 0.0f, std::cos(theta));
        // The jump ends about a second later, when the piece may be gone, so the callback holds a
        // reference it can test instead of a bare pointer.
        engine::Ref<engine::Node> pieceRef(piece);
        engine::Tween::JumpLocal(piece, landing, 1.5f, 1, engine::Random::Range(0.9f, 1.3f))
            .SetEase(engine::Ease::OutBack)
            .OnComplete([pieceRef] {
                engine::Node* landed = pieceRef.Get();
                engine::Node* edible = landed && landed->ChildCount() > 0 ? landed->GetChild(0) : nullptr;
                if (auto* food = edible ? edible->GetComponent<FoodComponent>() : nullptr) food->SetEnabled(true);
            });
    }
    co_await engine::NextFrame();
}

}  // namespace Ostrel
