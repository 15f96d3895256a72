/*
 * Prepared bodies are filed in Pool by mesh name, and a smash looks one up by the touched prop's
 * mesh name. UseFromPool only puts the body in place and starts the cooldown; DemolishWait does
 * the break, push and removal when the frame ends. One body serves all props that share its mesh,
 * so each smash takes the fragments away from the previous one. OnInit has to run first: with an
 * empty pool a smash does nothing but start the cooldown.
 */
#include "game/interactions/DestructionSystem.h"

#include <glm/glm.hpp>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/demolition/Demolishable.h"
#include "engine/physics/Rigidbody.h"
#include "engine/platform/Haptics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "game/creatures/CreatureMath.h"
#include "game/creatures/PlayerComponent.h"
#include "game/data/ScriptableStage.h"
#include "game/framework/PlayerData.h"
#include "game/shared/VibrationsSystem.h"

namespace Ostrel {
namespace {
const glm::vec3 kPoolPlace{0.0f, 10000.0f, 0.0f};  // far above the play area

// Takes the scale separately because callers derive it from the prop's parent, not always from the
// prop itself.
void PlaceLike(engine::Node& node, const engine::Node& target, const glm::vec3& scale) {
    node.SetPosition(target.Position());
    node.SetRotation(target.Rotation());
    node.SetLocalScale(scale);
}
}  // namespace

void DestructionSystem::Fields(engine::FieldVisitor& v) {
    GameSystem::Fields(v);
    v.Field("force", force);
    v.Field("cooldownTime", cooldownTime);
}

void DestructionSystem::OnCreate() {
    i = this;
    Publish(this);
}

engine::Node* DestructionSystem::PoolRoot() {
    engine::Scene& scene = GetScene();
    if (engine::Node* root = scene.FindNode(kPoolRoot)) return root;
    engine::Log::Error(std::string("The scene has no \"") + kPoolRoot + "\" object; the demolition pool makes one");
    return scene.CreateNode(kPoolRoot);
}

// Without a player or a current stage the pool stays empty. Null entries of the array are skipped.
void DestructionSystem::OnInit() {
    const ScriptableStage* stage = player ? player->CurrentStage : nullptr;
    if (!stage) return;
    engine::Node* poolRoot = nullptr;
    for (size_t k = 0; k < stage->DestructablesArray.size(); ++k) {
        const engine::Template* original = stage->DestructablesArray[k];
        if (!original) continue;
        engine::Node* instance = original->Instantiate(GetScene(), nullptr, kPoolPlace, glm::quat(1, 0, 0, 0));
        engine::Node* child = instance && instance->ChildCount() > 0 ? instance->GetChild(0) : nullptr;
        auto* mesh = child ? child->GetComponent<engine::MeshRenderer>() : nullptr;
        auto* body = child ? child->GetComponent<engine::Demolishable>() : nullptr;
        // Both are needed: the mesh name becomes the key in Pool, and the Demolishable does the
        // breaking.
        if (!mesh || !body) {
            engine::Log::Error(stage->Id() + ": DestructablesArray[" + std::to_string(k) + "] (" + original->Id() +
                               "): its first child needs a MeshRenderer and a Demolishable; left out of the pool");
            if (instance) GetScene().Destroy(instance);
            continue;
        }
        const std::string& name = mesh->MeshName();
        if (Pool.count(name)) {
            GetScene().Destroy(instance);  // the first template of a mesh is the one pooled
            continue;
        }
        body->Fracture();
        body->Reset();
        Pool[name] = child;
        // Looked up only once a body is worth keeping, so a stage without usable entries neither
        // logs the error nor creates the object.
        if (!poolRoot) poolRoot = PoolRoot();
        child->SetParent(poolRoot, true);
    }
}

void DestructionSystem::UseFromPool(engine::Node* target, engine::Node* attacker) {
    if (!target || nextDestruction > engine::Time::GameTime()) return;
    const auto* mesh = target->GetComponent<engine::MeshRenderer>();
    if (!mesh) return;  // nothing to match a body by: ignored, no cooldown
    auto found = Pool.find(mesh->MeshName());
    // A pooled node that has been destroyed reads as null here and is treated like a mesh with no
    // body.
    engine::Node* node = found != Pool.end() ? found->second.Get() : nullptr;
    engine::Demolishable* body = node ? node->GetComponent<engine::Demolishable>() : nullptr;
    if (body) {
        // The fragments of its last use stay out until the break at the end
        // of the frame moves them onto this prop: far cheaper than taking
        // them out of the physics world now and back in then.
        node->SetActive(false);
        // A prop with a parent passes on the parent's local scale and its own is not counted:
        // parent 2, prop 1 gives a body at 2. A prop without a parent gives its own.
        const engine::Node* holder = target->Parent();
        glm::vec3 scale = holder ? holder->LocalScale() : target->LocalScale();
        PlaceLike(*node, *target, scale);
        if (engine::Node* fragmentRoot = body->FragmentRoot()) PlaceLike(*fragmentRoot, *target, scale);
        node->SetActive(true);
        engine::StartRoutine(this, DemolishWait(body, target, attacker));
    }
    // With the default 0.5 the gap is 0.525, so a smash at game time 10 blocks others until
    // 10.525. A positive gap also keeps two props from claiming the same body within one frame.
    nextDestruction = engine::Time::GameTime() + double(cooldownTime * kCooldownFactor);
}

// Takes handles, not raw pointers, because the body, the prop or the attacker may be destroyed
// before the frame ends.
engine::Routine DestructionSystem::DemolishWait(engine::Ref<engine::Demolishable> body,
                                                engine::Ref<engine::Node> destroyObject,
                                                engine::Ref<engine::Node> attacker) {
    co_await engine::EndOfFrame();
    engine::Demolishable* demolishable = body.Get();
    engine::Node* prop = destroyObject.Get();
    if (!demolishable || !prop) co_return;
    demolishable->Fracture();
    OnPropBroken.Raise(prop);
    engine::Node* by = attacker.Get();
    if (by && by->GetComponent<PlayerComponent>() && VibrationsSystem::i)
        VibrationsSystem::i->Vibrate(int(engine::HapticKind::Success));
    // If the attacker is gone the direction is zero, so the prop still breaks but its fragments
    // get no push.
    glm::vec3 direction = by ? SafeNormalize(prop->Position() - by->Position()) : glm::vec3(0.0f);
    // Cleared first, so that a body without a fragment root leaves the loop below with nothing to
    // push.
    fragments.clear();
    if (engine::Node* root = demolishable->FragmentRoot()) root->GetComponentsInChildren(fragments);
    for (engine::Rigidbody* fragment : fragments) {
        // The push grows with mass: at force 10 a fragment of mass 2 gets a vector of length 20.
        fragment->AddForce(direction * force * fragment->mass, engine::ForceMode::Acceleration);
        fragment->GetNode()->SetLayer(0);
    }
    // Comes last, since the event's listeners and the direction above still read the prop.
    GetScene().Destroy(prop);
}

}  // namespace Ostrel
